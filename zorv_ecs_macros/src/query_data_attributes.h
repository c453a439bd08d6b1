// The options of `#[query_data(...)]`.
#pragma once

#include <string_view>
#include <vector>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/punctuated.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macros::query_data {

inline constexpr std::string_view QUERY_DATA_ATTRIBUTE_NAME = "query_data";
inline constexpr std::string_view MUTABLE_ATTRIBUTE_NAME = "mutable";
inline constexpr std::string_view DERIVE_ATTRIBUTE_NAME = "derive";
inline constexpr std::string_view CONTIGUOUS_ATTRIBUTE_NAME = "contiguous";

struct QueryDataAttributes {
  // The paths of every `derive(...)`, for the item structs' `#[derive]`.
  zorv_syntax::Punctuated<zorv_syntax::Meta> derives;
  bool mutable_ = false;
  bool contiguous_mutable = false;
  bool contiguous_immutable = false;
};

// Every `query_data` attribute of the item, read in order; the first error
// ends the reading.
zorv_syntax::Result<QueryDataAttributes> parse_query_data_attributes(
    const std::vector<zorv_syntax::Attribute>& attrs);

}  // namespace zorv_ecs_macros::query_data
