/*
 * Answers, for a single code point, whether it is uppercase or lowercase and what its first
 * lowercase character is, from constant tables and without the C locale. is_uppercase and
 * is_lowercase go through case_of, which searches kCaseRuns, a gapless division of the code space
 * into runs. first_lowercase searches kLowercaseRuns, a list of ranges with gaps. Both searches
 * are binary, so the rows must stay sorted by `first`. The tables are used independently: a
 * character can be uppercase in the one and have no row in the other, and is then its own
 * lowercase.
 */
#include "zorv_macro_utils/src/label_case.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace zorv_macro_utils::label {

namespace {

// Generated from the Unicode 17.0.0 character database: the Uppercase and
// Lowercase properties, and the first character of each uppercase letter's
// full lowercase mapping.
enum class Case : uint8_t {
  // Also covers letters that are neither, such as the titlecase U+01C5 between the uppercase
  // U+01C4 and the lowercase U+01C6, so a false is_uppercase does not imply a true is_lowercase.
  None,
  Upper,
  Lower,
  // Saves a row per letter where pairs sit side by side. The run at U+0182 reads 0182 upper, 0183
  // lower, 0184 upper, 0185 lower, 0186 upper; U+0187 is upper again and breaks the rhythm, so a
  // new run starts there.
  UpperLower,  // alternating from the run's start: upper, lower, upper, ...
  // Needed where a run begins on a lowercase letter: the run at U+00FF makes 00FF lower, 0100
  // upper and 0101 lower.
  LowerUpper,  // alternating: lower, upper, lower, ...
};

// A row has no end of its own, so inserting, removing or moving one also changes how far the row
// before it reaches. A stretch without case needs its own None row, or the preceding kind would
// spread over it: without the row at U+005B, `[` and `_` would count as uppercase.
struct CaseRun {
  // For the alternating kinds this is also the origin of the parity, so shifting it by one swaps
  // upper and lower through the entire run.
  char32_t first;  // the run lasts until the next run's first
  Case kind;
};

// Unlike a CaseRun, a row states its end, because the code points between rows have no different
// lowercase to give. A single character is written with `first` equal to `last`, as for U+0130.
struct LowercaseRun {
  char32_t first;
  char32_t last;
  // Must not be 0, since first_lowercase divides by it. In the row 0100 to 012E the skipped code
  // points are the lowercase partners: 0100 maps to 0101, and 0101 is left alone. In 1F59 to 1F5F
  // they are code points without case.
  uint8_t stride;  // 1: every code point of the range, 2: every other one
  // Signed because the lowercase form can lie below: U+0178 is 376, and 376 - 121 = 255, U+00FF.
  // The distance may be large, as in U+13A0 + 38864 = U+AB70, which a signed 16-bit field could
  // not hold.
  int32_t delta;   // lowercase = code point + delta
};

// Sorted by `first`, starting at 0 so that any code point has a row. Two neighbours may share a
// kind when the alternation has to restart. U+0138 is such a row: counted from the run at U+00FF
// it lies at offset 57, odd, and would be uppercase; as a run of its own it starts lowercase, and
// U+0139 at offset 1 is uppercase, which agrees with the kLowercaseRuns row that begins there. The
// last row is None and has no successor, so values from U+1F18A upwards have no case.
constexpr CaseRun kCaseRuns[] = {
    {0x0000, Case::None},       {0x0041, Case::Upper},       {0x005B, Case::None},
    {0x0061, Case::Lower},      {0x007B, Case::None},        {0x00AA, Case::Lower},
    {0x00AB, Case::None},       {0x00B5, Case::Lower},       {0x00B6, Case::None},
    {0x00BA, Case::Lower},      {0x00BB, Case::None},        {0x00C0, Case::Upper},
    {0x00D7, Case::None},       {0x00D8, Case::Upper},       {0x00DF, Case::Lower},
    {0x00F7, Case::None},       {0x00F8, Case::Lower},       {0x00FF, Case::LowerUpper},
    {0x0138, Case::LowerUpper}, {0x0149, Case::LowerUpper},  {0x0179, Case::UpperLower},
    {0x017F, Case::Lower},      {0x0181, Case::Upper},       {0x0182, Case::UpperLower},
    {0x0187, Case::UpperLower}, {0x018A, Case::Upper},       {0x018C, Case::Lower},
    {0x018E, Case::Upper},      {0x0191, Case::UpperLower},  {0x0194, Case::UpperLower},
    {0x0197, Case::Upper},      {0x0199, Case::Lower},       {0x019C, Case::Upper},
    {0x019D, Case::UpperLower}, {0x01A0, Case::UpperLower},  {0x01A7, Case::UpperLower},
    {0x01AB, Case::LowerUpper}, {0x01AF, Case::UpperLower},  {0x01B2, Case::Upper},
    {0x01B3, Case::UpperLower}, {0x01B8, Case::Upper},       {0x01B9, Case::Lower},
    {0x01BB, Case::None},       {0x01BC, Case::Upper},       {0x01BD, Case::Lower},
    {0x01C0, Case::None},       {0x01C4, Case::Upper},       {0x01C5, Case::None},
    {0x01C6, Case::Lower},      {0x01C7, Case::Upper},       {0x01C8, Case::None},
    {0x01C9, Case::Lower},      {0x01CA, Case::Upper},       {0x01CB, Case::None},
    {0x01CC, Case::LowerUpper}, {0x01DD, Case::LowerUpper},  {0x01F0, Case::Lower},
    {0x01F1, Case::Upper},      {0x01F2, Case::None},        {0x01F3, Case::LowerUpper},
    {0x01F7, Case::Upper},      {0x01F8, Case::UpperLower},  {0x0234, Case::Lower},
    {0x023A, Case::Upper},      {0x023B, Case::UpperLower},  {0x023E, Case::Upper},
    {0x023F, Case::Lower},      {0x0240, Case::LowerUpper},  {0x0244, Case::Upper},
    {0x0246, Case::UpperLower}, {0x0250, Case::Lower},       {0x0294, Case::None},
    {0x0296, Case::Lower},      {0x02B9, Case::None},        {0x02C0, Case::Lower},
    {0x02C2, Case::None},       {0x02E0, Case::Lower},       {0x02E5, Case::None},
    {0x0345, Case::Lower},      {0x0346, Case::None},        {0x0370, Case::UpperLower},
    {0x0374, Case::None},       {0x0376, Case::Upper},       {0x0377, Case::Lower},
    {0x0378, Case::None},       {0x037A, Case::Lower},       {0x037E, Case::None},
    {0x037F, Case::Upper},      {0x0380, Case::None},        {0x0386, Case::Upper},
    {0x0387, Case::None},       {0x0388, Case::Upper},       {0x038B, Case::None},
    {0x038C, Case::Upper},      {0x038D, Case::None},        {0x038E, Case::Upper},
    {0x038F, Case::UpperLower}, {0x0392, Case::Upper},       {0x03A2, Case::None},
    {0x03A3, Case::Upper},      {0x03AC, Case::Lower},       {0x03CE, Case::LowerUpper},
    {0x03D1, Case::Lower},      {0x03D2, Case::Upper},       {0x03D5, Case::Lower},
    {0x03D7, Case::LowerUpper}, {0x03F0, Case::Lower},       {0x03F3, Case::LowerUpper},
    {0x03F6, Case::None},       {0x03F7, Case::UpperLower},  {0x03FA, Case::Upper},
    {0x03FB, Case::Lower},      {0x03FD, Case::Upper},       {0x0430, Case::Lower},
    {0x045F, Case::LowerUpper}, {0x0482, Case::None},        {0x048A, Case::UpperLower},
    {0x04C1, Case::UpperLower}, {0x04CF, Case::LowerUpper},  {0x0530, Case::None},
    {0x0531, Case::Upper},      {0x0557, Case::None},        {0x0560, Case::Lower},
    {0x0589, Case::None},       {0x10A0, Case::Upper},       {0x10C6, Case::None},
    {0x10C7, Case::Upper},      {0x10C8, Case::None},        {0x10CD, Case::Upper},
    {0x10CE, Case::None},       {0x10D0, Case::Lower},       {0x10FB, Case::None},
    {0x10FC, Case::Lower},      {0x1100, Case::None},        {0x13A0, Case::Upper},
    {0x13F6, Case::None},       {0x13F8, Case::Lower},       {0x13FE, Case::None},
    {0x1C80, Case::Lower},      {0x1C88, Case::LowerUpper},  {0x1C8B, Case::None},
    {0x1C90, Case::Upper},      {0x1CBB, Case::None},        {0x1CBD, Case::Upper},
    {0x1CC0, Case::None},       {0x1D00, Case::Lower},       {0x1DC0, Case::None},
    {0x1E00, Case::UpperLower}, {0x1E96, Case::Lower},       {0x1E9D, Case::LowerUpper},
    {0x1F00, Case::Lower},      {0x1F08, Case::Upper},       {0x1F10, Case::Lower},
    {0x1F16, Case::None},       {0x1F18, Case::Upper},       {0x1F1E, Case::None},
    {0x1F20, Case::Lower},      {0x1F28, Case::Upper},       {0x1F30, Case::Lower},
    {0x1F38, Case::Upper},      {0x1F40, Case::Lower},       {0x1F46, Case::None},
    {0x1F48, Case::Upper},      {0x1F4E, Case::None},        {0x1F50, Case::Lower},
    {0x1F58, Case::None},       {0x1F59, Case::Upper},       {0x1F5A, Case::None},
    {0x1F5B, Case::Upper},      {0x1F5C, Case::None},        {0x1F5D, Case::Upper},
    {0x1F5E, Case::None},       {0x1F5F, Case::Upper},       {0x1F60, Case::Lower},
    {0x1F68, Case::Upper},      {0x1F70, Case::Lower},       {0x1F7E, Case::None},
    {0x1F80, Case::Lower},      {0x1F88, Case::None},        {0x1F90, Case::Lower},
    {0x1F98, Case::None},       {0x1FA0, Case::Lower},       {0x1FA8, Case::None},
    {0x1FB0, Case::Lower},      {0x1FB5, Case::None},        {0x1FB6, Case::Lower},
    {0x1FB8, Case::Upper},      {0x1FBC, Case::None},        {0x1FBE, Case::Lower},
    {0x1FBF, Case::None},       {0x1FC2, Case::Lower},       {0x1FC5, Case::None},
    {0x1FC6, Case::Lower},      {0x1FC8, Case::Upper},       {0x1FCC, Case::None},
    {0x1FD0, Case::Lower},      {0x1FD4, Case::None},        {0x1FD6, Case::Lower},
    {0x1FD8, Case::Upper},      {0x1FDC, Case::None},        {0x1FE0, Case::Lower},
    {0x1FE8, Case::Upper},      {0x1FED, Case::None},        {0x1FF2, Case::Lower},
    {0x1FF5, Case::None},       {0x1FF6, Case::Lower},       {0x1FF8, Case::Upper},
    {0x1FFC, Case::None},       {0x2071, Case::Lower},       {0x2072, Case::None},
    {0x207F, Case::Lower},      {0x2080, Case::None},        {0x2090, Case::Lower},
    {0x209D, Case::None},       {0x2102, Case::Upper},       {0x2103, Case::None},
    {0x2107, Case::Upper},      {0x2108, Case::None},        {0x210A, Case::Lower},
    {0x210B, Case::Upper},      {0x210E, Case::Lower},       {0x2110, Case::Upper},
    {0x2113, Case::Lower},      {0x2114, Case::None},        {0x2115, Case::Upper},
    {0x2116, Case::None},       {0x2119, Case::Upper},       {0x211E, Case::None},
    {0x2124, Case::Upper},      {0x2125, Case::None},        {0x2126, Case::Upper},
    {0x2127, Case::None},       {0x2128, Case::Upper},       {0x2129, Case::None},
    {0x212A, Case::Upper},      {0x212E, Case::None},        {0x212F, Case::Lower},
    {0x2130, Case::Upper},      {0x2134, Case::Lower},       {0x2135, Case::None},
    {0x2139, Case::Lower},      {0x213A, Case::None},        {0x213C, Case::Lower},
    {0x213E, Case::Upper},      {0x2140, Case::None},        {0x2145, Case::Upper},
    {0x2146, Case::Lower},      {0x214A, Case::None},        {0x214E, Case::Lower},
    {0x214F, Case::None},       {0x2160, Case::Upper},       {0x2170, Case::Lower},
    {0x2180, Case::None},       {0x2183, Case::Upper},       {0x2184, Case::Lower},
    {0x2185, Case::None},       {0x24B6, Case::Upper},       {0x24D0, Case::Lower},
    {0x24EA, Case::None},       {0x2C00, Case::Upper},       {0x2C30, Case::Lower},
    {0x2C5F, Case::LowerUpper}, {0x2C63, Case::Upper},       {0x2C65, Case::Lower},
    {0x2C66, Case::LowerUpper}, {0x2C6E, Case::Upper},       {0x2C70, Case::UpperLower},
    {0x2C74, Case::LowerUpper}, {0x2C77, Case::Lower},       {0x2C7E, Case::Upper},
    {0x2C80, Case::UpperLower}, {0x2CE4, Case::Lower},       {0x2CE5, Case::None},
    {0x2CEB, Case::UpperLower}, {0x2CEF, Case::None},        {0x2CF2, Case::Upper},
    {0x2CF3, Case::Lower},      {0x2CF4, Case::None},        {0x2D00, Case::Lower},
    {0x2D26, Case::None},       {0x2D27, Case::Lower},       {0x2D28, Case::None},
    {0x2D2D, Case::Lower},      {0x2D2E, Case::None},        {0xA640, Case::UpperLower},
    {0xA66E, Case::None},       {0xA680, Case::UpperLower},  {0xA69C, Case::Lower},
    {0xA69E, Case::None},       {0xA722, Case::UpperLower},  {0xA730, Case::Lower},
    {0xA731, Case::LowerUpper}, {0xA770, Case::Lower},       {0xA778, Case::LowerUpper},
    {0xA77E, Case::UpperLower}, {0xA788, Case::None},        {0xA78B, Case::UpperLower},
    {0xA78F, Case::None},       {0xA790, Case::UpperLower},  {0xA794, Case::Lower},
    {0xA795, Case::LowerUpper}, {0xA7AB, Case::Upper},       {0xA7AE, Case::UpperLower},
    {0xA7B1, Case::Upper},      {0xA7B4, Case::UpperLower},  {0xA7C5, Case::Upper},
    {0xA7C7, Case::UpperLower}, {0xA7CC, Case::UpperLower},  {0xA7DD, Case::None},
    {0xA7F1, Case::Lower},      {0xA7F4, Case::LowerUpper},  {0xA7F7, Case::None},
    {0xA7F8, Case::Lower},      {0xA7FB, Case::None},        {0xAB30, Case::Lower},
    {0xAB5B, Case::None},       {0xAB5C, Case::Lower},       {0xAB6A, Case::None},
    {0xAB70, Case::Lower},      {0xABC0, Case::None},        {0xFB00, Case::Lower},
    {0xFB07, Case::None},       {0xFB13, Case::Lower},       {0xFB18, Case::None},
    {0xFF21, Case::Upper},      {0xFF3B, Case::None},        {0xFF41, Case::Lower},
    {0xFF5B, Case::None},       {0x10400, Case::Upper},      {0x10428, Case::Lower},
    {0x10450, Case::None},      {0x104B0, Case::Upper},      {0x104D4, Case::None},
    {0x104D8, Case::Lower},     {0x104FC, Case::None},       {0x10570, Case::Upper},
    {0x1057B, Case::None},      {0x1057C, Case::Upper},      {0x1058B, Case::None},
    {0x1058C, Case::Upper},     {0x10593, Case::None},       {0x10594, Case::Upper},
    {0x10596, Case::None},      {0x10597, Case::Lower},      {0x105A2, Case::None},
    {0x105A3, Case::Lower},     {0x105B2, Case::None},       {0x105B3, Case::Lower},
    {0x105BA, Case::None},      {0x105BB, Case::Lower},      {0x105BD, Case::None},
    {0x10780, Case::Lower},     {0x10781, Case::None},       {0x10783, Case::Lower},
    {0x10786, Case::None},      {0x10787, Case::Lower},      {0x107B1, Case::None},
    {0x107B2, Case::Lower},     {0x107BB, Case::None},       {0x10C80, Case::Upper},
    {0x10CB3, Case::None},      {0x10CC0, Case::Lower},      {0x10CF3, Case::None},
    {0x10D50, Case::Upper},     {0x10D66, Case::None},       {0x10D70, Case::Lower},
    {0x10D86, Case::None},      {0x118A0, Case::Upper},      {0x118C0, Case::Lower},
    {0x118E0, Case::None},      {0x16E40, Case::Upper},      {0x16E60, Case::Lower},
    {0x16E80, Case::None},      {0x16EA0, Case::Upper},      {0x16EB9, Case::None},
    {0x16EBB, Case::Lower},     {0x16ED4, Case::None},       {0x1D400, Case::Upper},
    {0x1D41A, Case::Lower},     {0x1D434, Case::Upper},      {0x1D44E, Case::Lower},
    {0x1D455, Case::None},      {0x1D456, Case::Lower},      {0x1D468, Case::Upper},
    {0x1D482, Case::Lower},     {0x1D49C, Case::Upper},      {0x1D49D, Case::None},
    {0x1D49E, Case::Upper},     {0x1D4A0, Case::None},       {0x1D4A2, Case::Upper},
    {0x1D4A3, Case::None},      {0x1D4A5, Case::Upper},      {0x1D4A7, Case::None},
    {0x1D4A9, Case::Upper},     {0x1D4AD, Case::None},       {0x1D4AE, Case::Upper},
    {0x1D4B6, Case::Lower},     {0x1D4BA, Case::None},       {0x1D4BB, Case::Lower},
    {0x1D4BC, Case::None},      {0x1D4BD, Case::Lower},      {0x1D4C4, Case::None},
    {0x1D4C5, Case::Lower},     {0x1D4D0, Case::Upper},      {0x1D4EA, Case::Lower},
    {0x1D504, Case::Upper},     {0x1D506, Case::None},       {0x1D507, Case::Upper},
    {0x1D50B, Case::None},      {0x1D50D, Case::Upper},      {0x1D515, Case::None},
    {0x1D516, Case::Upper},     {0x1D51D, Case::None},       {0x1D51E, Case::Lower},
    {0x1D538, Case::Upper},     {0x1D53A, Case::None},       {0x1D53B, Case::Upper},
    {0x1D53F, Case::None},      {0x1D540, Case::Upper},      {0x1D545, Case::None},
    {0x1D546, Case::Upper},     {0x1D547, Case::None},       {0x1D54A, Case::Upper},
    {0x1D551, Case::None},      {0x1D552, Case::Lower},      {0x1D56C, Case::Upper},
    {0x1D586, Case::Lower},     {0x1D5A0, Case::Upper},      {0x1D5BA, Case::Lower},
    {0x1D5D4, Case::Upper},     {0x1D5EE, Case::Lower},      {0x1D608, Case::Upper},
    {0x1D622, Case::Lower},     {0x1D63C, Case::Upper},      {0x1D656, Case::Lower},
    {0x1D670, Case::Upper},     {0x1D68A, Case::Lower},      {0x1D6A6, Case::None},
    {0x1D6A8, Case::Upper},     {0x1D6C1, Case::None},       {0x1D6C2, Case::Lower},
    {0x1D6DB, Case::None},      {0x1D6DC, Case::Lower},      {0x1D6E2, Case::Upper},
    {0x1D6FB, Case::None},      {0x1D6FC, Case::Lower},      {0x1D715, Case::None},
    {0x1D716, Case::Lower},     {0x1D71C, Case::Upper},      {0x1D735, Case::None},
    {0x1D736, Case::Lower},     {0x1D74F, Case::None},       {0x1D750, Case::Lower},
    {0x1D756, Case::Upper},     {0x1D76F, Case::None},       {0x1D770, Case::Lower},
    {0x1D789, Case::None},      {0x1D78A, Case::Lower},      {0x1D790, Case::Upper},
    {0x1D7A9, Case::None},      {0x1D7AA, Case::Lower},      {0x1D7C3, Case::None},
    {0x1D7C4, Case::Lower},     {0x1D7C9, Case::LowerUpper}, {0x1D7CC, Case::None},
    {0x1DF00, Case::Lower},     {0x1DF0A, Case::None},       {0x1DF0B, Case::Lower},
    {0x1DF1F, Case::None},      {0x1DF25, Case::Lower},      {0x1DF2B, Case::None},
    {0x1E030, Case::Lower},     {0x1E06E, Case::None},       {0x1E900, Case::Upper},
    {0x1E922, Case::Lower},     {0x1E944, Case::None},       {0x1F130, Case::Upper},
    {0x1F14A, Case::None},      {0x1F150, Case::Upper},      {0x1F16A, Case::None},
    {0x1F170, Case::Upper},     {0x1F18A, Case::None},
};

// Rows are sorted by `first` and do not overlap, which lets first_lowercase look at a single
// candidate row. U+0139 to U+0147 and U+014A to U+0176 share stride 2 and distance 1 but stay
// apart, because the first sits on odd code points and the second on even ones. The row for U+0130
// gives 304 - 199 = 105, plain `i`, the first character of a two-character mapping. Uppercase
// characters without a row include U+2102 and the mathematical capitals from U+1D400.
constexpr LowercaseRun kLowercaseRuns[] = {
    {0x0041, 0x005A, 1, 32},     {0x00C0, 0x00D6, 1, 32},     {0x00D8, 0x00DE, 1, 32},
    {0x0100, 0x012E, 2, 1},      {0x0130, 0x0130, 1, -199},   {0x0132, 0x0136, 2, 1},
    {0x0139, 0x0147, 2, 1},      {0x014A, 0x0176, 2, 1},      {0x0178, 0x0178, 1, -121},
    {0x0179, 0x017D, 2, 1},      {0x0181, 0x0181, 1, 210},    {0x0182, 0x0184, 2, 1},
    {0x0186, 0x0186, 1, 206},    {0x0187, 0x0187, 1, 1},      {0x0189, 0x018A, 1, 205},
    {0x018B, 0x018B, 1, 1},      {0x018E, 0x018E, 1, 79},     {0x018F, 0x018F, 1, 202},
    {0x0190, 0x0190, 1, 203},    {0x0191, 0x0191, 1, 1},      {0x0193, 0x0193, 1, 205},
    {0x0194, 0x0194, 1, 207},    {0x0196, 0x0196, 1, 211},    {0x0197, 0x0197, 1, 209},
    {0x0198, 0x0198, 1, 1},      {0x019C, 0x019C, 1, 211},    {0x019D, 0x019D, 1, 213},
    {0x019F, 0x019F, 1, 214},    {0x01A0, 0x01A4, 2, 1},      {0x01A6, 0x01A6, 1, 218},
    {0x01A7, 0x01A7, 1, 1},      {0x01A9, 0x01A9, 1, 218},    {0x01AC, 0x01AC, 1, 1},
    {0x01AE, 0x01AE, 1, 218},    {0x01AF, 0x01AF, 1, 1},      {0x01B1, 0x01B2, 1, 217},
    {0x01B3, 0x01B5, 2, 1},      {0x01B7, 0x01B7, 1, 219},    {0x01B8, 0x01B8, 1, 1},
    {0x01BC, 0x01BC, 1, 1},      {0x01C4, 0x01C4, 1, 2},      {0x01C7, 0x01C7, 1, 2},
    {0x01CA, 0x01CA, 1, 2},      {0x01CD, 0x01DB, 2, 1},      {0x01DE, 0x01EE, 2, 1},
    {0x01F1, 0x01F1, 1, 2},      {0x01F4, 0x01F4, 1, 1},      {0x01F6, 0x01F6, 1, -97},
    {0x01F7, 0x01F7, 1, -56},    {0x01F8, 0x021E, 2, 1},      {0x0220, 0x0220, 1, -130},
    {0x0222, 0x0232, 2, 1},      {0x023A, 0x023A, 1, 10795},  {0x023B, 0x023B, 1, 1},
    {0x023D, 0x023D, 1, -163},   {0x023E, 0x023E, 1, 10792},  {0x0241, 0x0241, 1, 1},
    {0x0243, 0x0243, 1, -195},   {0x0244, 0x0244, 1, 69},     {0x0245, 0x0245, 1, 71},
    {0x0246, 0x024E, 2, 1},      {0x0370, 0x0372, 2, 1},      {0x0376, 0x0376, 1, 1},
    {0x037F, 0x037F, 1, 116},    {0x0386, 0x0386, 1, 38},     {0x0388, 0x038A, 1, 37},
    {0x038C, 0x038C, 1, 64},     {0x038E, 0x038F, 1, 63},     {0x0391, 0x03A1, 1, 32},
    {0x03A3, 0x03AB, 1, 32},     {0x03CF, 0x03CF, 1, 8},      {0x03D8, 0x03EE, 2, 1},
    {0x03F4, 0x03F4, 1, -60},    {0x03F7, 0x03F7, 1, 1},      {0x03F9, 0x03F9, 1, -7},
    {0x03FA, 0x03FA, 1, 1},      {0x03FD, 0x03FF, 1, -130},   {0x0400, 0x040F, 1, 80},
    {0x0410, 0x042F, 1, 32},     {0x0460, 0x0480, 2, 1},      {0x048A, 0x04BE, 2, 1},
    {0x04C0, 0x04C0, 1, 15},     {0x04C1, 0x04CD, 2, 1},      {0x04D0, 0x052E, 2, 1},
    {0x0531, 0x0556, 1, 48},     {0x10A0, 0x10C5, 1, 7264},   {0x10C7, 0x10C7, 1, 7264},
    {0x10CD, 0x10CD, 1, 7264},   {0x13A0, 0x13EF, 1, 38864},  {0x13F0, 0x13F5, 1, 8},
    {0x1C89, 0x1C89, 1, 1},      {0x1C90, 0x1CBA, 1, -3008},  {0x1CBD, 0x1CBF, 1, -3008},
    {0x1E00, 0x1E94, 2, 1},      {0x1E9E, 0x1E9E, 1, -7615},  {0x1EA0, 0x1EFE, 2, 1},
    {0x1F08, 0x1F0F, 1, -8},     {0x1F18, 0x1F1D, 1, -8},     {0x1F28, 0x1F2F, 1, -8},
    {0x1F38, 0x1F3F, 1, -8},     {0x1F48, 0x1F4D, 1, -8},     {0x1F59, 0x1F5F, 2, -8},
    {0x1F68, 0x1F6F, 1, -8},     {0x1FB8, 0x1FB9, 1, -8},     {0x1FBA, 0x1FBB, 1, -74},
    {0x1FC8, 0x1FCB, 1, -86},    {0x1FD8, 0x1FD9, 1, -8},     {0x1FDA, 0x1FDB, 1, -100},
    {0x1FE8, 0x1FE9, 1, -8},     {0x1FEA, 0x1FEB, 1, -112},   {0x1FEC, 0x1FEC, 1, -7},
    {0x1FF8, 0x1FF9, 1, -128},   {0x1FFA, 0x1FFB, 1, -126},   {0x2126, 0x2126, 1, -7517},
    {0x212A, 0x212A, 1, -8383},  {0x212B, 0x212B, 1, -8262},  {0x2132, 0x2132, 1, 28},
    {0x2160, 0x216F, 1, 16},     {0x2183, 0x2183, 1, 1},      {0x24B6, 0x24CF, 1, 26},
    {0x2C00, 0x2C2F, 1, 48},     {0x2C60, 0x2C60, 1, 1},      {0x2C62, 0x2C62, 1, -10743},
    {0x2C63, 0x2C63, 1, -3814},  {0x2C64, 0x2C64, 1, -10727}, {0x2C67, 0x2C6B, 2, 1},
    {0x2C6D, 0x2C6D, 1, -10780}, {0x2C6E, 0x2C6E, 1, -10749}, {0x2C6F, 0x2C6F, 1, -10783},
    {0x2C70, 0x2C70, 1, -10782}, {0x2C72, 0x2C72, 1, 1},      {0x2C75, 0x2C75, 1, 1},
    {0x2C7E, 0x2C7F, 1, -10815}, {0x2C80, 0x2CE2, 2, 1},      {0x2CEB, 0x2CED, 2, 1},
    {0x2CF2, 0x2CF2, 1, 1},      {0xA640, 0xA66C, 2, 1},      {0xA680, 0xA69A, 2, 1},
    {0xA722, 0xA72E, 2, 1},      {0xA732, 0xA76E, 2, 1},      {0xA779, 0xA77B, 2, 1},
    {0xA77D, 0xA77D, 1, -35332}, {0xA77E, 0xA786, 2, 1},      {0xA78B, 0xA78B, 1, 1},
    {0xA78D, 0xA78D, 1, -42280}, {0xA790, 0xA792, 2, 1},      {0xA796, 0xA7A8, 2, 1},
    {0xA7AA, 0xA7AA, 1, -42308}, {0xA7AB, 0xA7AB, 1, -42319}, {0xA7AC, 0xA7AC, 1, -42315},
    {0xA7AD, 0xA7AD, 1, -42305}, {0xA7AE, 0xA7AE, 1, -42308}, {0xA7B0, 0xA7B0, 1, -42258},
    {0xA7B1, 0xA7B1, 1, -42282}, {0xA7B2, 0xA7B2, 1, -42261}, {0xA7B3, 0xA7B3, 1, 928},
    {0xA7B4, 0xA7C2, 2, 1},      {0xA7C4, 0xA7C4, 1, -48},    {0xA7C5, 0xA7C5, 1, -42307},
    {0xA7C6, 0xA7C6, 1, -35384}, {0xA7C7, 0xA7C9, 2, 1},      {0xA7CB, 0xA7CB, 1, -42343},
    {0xA7CC, 0xA7DA, 2, 1},      {0xA7DC, 0xA7DC, 1, -42561}, {0xA7F5, 0xA7F5, 1, 1},
    {0xFF21, 0xFF3A, 1, 32},     {0x10400, 0x10427, 1, 40},   {0x104B0, 0x104D3, 1, 40},
    {0x10570, 0x1057A, 1, 39},   {0x1057C, 0x1058A, 1, 39},   {0x1058C, 0x10592, 1, 39},
    {0x10594, 0x10595, 1, 39},   {0x10C80, 0x10CB2, 1, 64},   {0x10D50, 0x10D65, 1, 32},
    {0x118A0, 0x118BF, 1, 32},   {0x16E40, 0x16E5F, 1, 32},   {0x16EA0, 0x16EB8, 1, 27},
    {0x1E900, 0x1E921, 1, 34},
};

// Finds the one run that contains `c` and turns its kind into None, Upper or Lower. The
// alternating kinds must never leave this function: is_uppercase and is_lowercase compare for
// equality, so a returned UpperLower would make both false.
Case case_of(char32_t c) {
  // upper_bound gives the first run that starts after `c`, so the run that contains `c` is the one
  // before it. For `B`, U+0042, that is the row at U+005B, and one step back is U+0041, Upper.
  // With lower_bound, a `c` equal to a run's `first` would land on the run itself and the step
  // back would pick the wrong one.
  const auto* run =
      std::upper_bound(std::begin(kCaseRuns), std::end(kCaseRuns), c,
                       [](char32_t value, const CaseRun& r) { return value < r.first; });
  // Keeps the decrement below from stepping off the front of the array. As long as the table
  // starts at 0, the search passes the first row for any `c`; the check matters if the table ever
  // starts higher.
  if (run == std::begin(kCaseRuns)) return Case::None;
  // Also valid when the search returned the end of the array, as for U+1F600: the step back then
  // reaches the last row, None.
  --run;
  // The subtraction cannot wrap, because `run->first` is at most `c` here. For U+0101 the run
  // starts at U+00FF, the offset is 2 and even, and LowerUpper gives Lower; for U+0100 the offset
  // is 1 and the answer is Upper.
  const bool even = (c - run->first) % 2 == 0;
  switch (run->kind) {
    case Case::UpperLower:
      return even ? Case::Upper : Case::Lower;
    case Case::LowerUpper:
      return even ? Case::Lower : Case::Upper;
    // None, Upper and Lower apply to the run as a whole, so parity is ignored. A new alternating
    // kind would need a case of its own, or it would be returned unresolved from here.
    default:
      return run->kind;
  }
}

}  // namespace

// pascal_to_snake_case uses this to decide which characters get lowered and may get an underscore.
// Digits, `_` and titlecase letters give false and are copied there as they are.
bool is_uppercase(char32_t c) { return case_of(c) == Case::Upper; }

// Not the negation of is_uppercase, since both are false for a digit. That is why in
// pascal_to_snake_case a digit before a capital does not count as the end of a lowercase word.
bool is_lowercase(char32_t c) { return case_of(c) == Case::Lower; }

// Returns a single code point even where the full mapping has more, and returns `c` itself for
// anything no row covers: lowercase letters, digits, and uppercase characters without a mapping.
// Callers can therefore apply it without testing the case first, but must not take an unchanged
// result as proof that `c` was not uppercase.
char32_t first_lowercase(char32_t c) {
  const auto* run =
      std::upper_bound(std::begin(kLowercaseRuns), std::end(kLowercaseRuns), c,
                       [](char32_t value, const LowercaseRun& r) { return value < r.first; });
  // Here the case does occur: this table begins at U+0041, so digits, spaces and other characters
  // below `A` have no row before them, and the decrement would leave the array.
  if (run == std::begin(kLowercaseRuns)) return c;
  --run;
  // There are two ways to miss. `c` may lie in the gap after the row, as `a` (U+0061) does after
  // the row 0041 to 005A, or it may be a code point that a stride of 2 skips, as U+0101 is with
  // offset 1. With stride 1 the remainder is 0, so the range alone decides.
  if (c > run->last || (c - run->first) % run->stride != 0) return c;
  // The sum is made in signed arithmetic because `delta` may be negative. The cast of `c` loses
  // nothing, as `c` is by now at most U+1E921, the end of the last row. `A` gives 65 + 32 = 97,
  // and U+212A gives 8490 - 8383 = 107, `k`.
  return static_cast<char32_t>(static_cast<int32_t>(c) + run->delta);
}

}  // namespace zorv_macro_utils::label
