//! Prints the letter-case tables of `zorv_macro_utils/src/label_case.cpp`
//! from the standard library's, which follow the compiler's Unicode version:
//! the Uppercase and Lowercase properties as runs, and the first character
//! of each uppercase letter's full lowercase mapping as runs of one delta.

const END: u32 = 0x110000;

#[derive(Clone, Copy, PartialEq)]
enum Case {
    None,
    Upper,
    Lower,
}

fn case_of(code: u32) -> Case {
    match char::from_u32(code) {
        Some(c) if c.is_uppercase() => Case::Upper,
        Some(c) if c.is_lowercase() => Case::Lower,
        _ => Case::None,
    }
}

fn opposite(case: Case) -> Case {
    match case {
        Case::Upper => Case::Lower,
        Case::Lower => Case::Upper,
        Case::None => Case::None,
    }
}

fn starts_alternation(code: u32) -> bool {
    let case = case_of(code);
    case != Case::None
        && code + 2 < END
        && case_of(code + 1) == opposite(case)
        && case_of(code + 2) == case
}

// Each run as its first code point and kind; three or more alternating
// upper and lower letters make one alternating run.
fn case_runs() -> Vec<(u32, &'static str)> {
    let mut runs = Vec::new();
    let mut code = 0;
    while code < END {
        let case = case_of(code);
        let mut next = code + 1;
        let kind = if starts_alternation(code) {
            let expected = |at: u32| {
                if (at - code) % 2 == 0 {
                    case
                } else {
                    opposite(case)
                }
            };
            while next < END && case_of(next) == expected(next) {
                next += 1;
            }
            if case == Case::Upper {
                "UpperLower"
            } else {
                "LowerUpper"
            }
        } else {
            while next < END && case_of(next) == case && !starts_alternation(next) {
                next += 1;
            }
            match case {
                Case::None => "None",
                Case::Upper => "Upper",
                Case::Lower => "Lower",
            }
        };
        runs.push((code, kind));
        code = next;
    }
    runs
}

fn first_lowercase(code: u32) -> Option<i64> {
    let c = char::from_u32(code)?;
    if !c.is_uppercase() {
        return None;
    }
    let lower = c.to_lowercase().next()? as u32;
    (lower != code).then(|| lower as i64 - code as i64)
}

// (first, last, stride, delta): stride 2 leaves the code points between
// unmapped.
fn lowercase_runs() -> Vec<(u32, u32, u32, i64)> {
    let mapped: Vec<(u32, i64)> = (0..END)
        .filter_map(|code| first_lowercase(code).map(|delta| (code, delta)))
        .collect();
    let mut runs: Vec<(u32, u32, u32, i64)> = Vec::new();
    let mut i = 0;
    while i < mapped.len() {
        let (first, delta) = mapped[i];
        let mut last = first;
        let mut stride = 1;
        if let Some(&(next, next_delta)) = mapped.get(i + 1) {
            if next_delta == delta && (next == first + 1 || next == first + 2) {
                stride = next - first;
            }
        }
        let mut j = i + 1;
        while let Some(&(next, next_delta)) = mapped.get(j) {
            if next_delta != delta || next != last + stride {
                break;
            }
            last = next;
            j += 1;
        }
        runs.push((first, last, stride, delta));
        i = j;
    }
    runs
}

fn main() {
    // The version alone on the first line, then the tables.
    let (major, minor, update) = char::UNICODE_VERSION;
    println!("{major}.{minor}.{update}");
    println!("constexpr CaseRun kCaseRuns[] = {{");
    for (first, kind) in case_runs() {
        println!("    {{0x{first:04X}, Case::{kind}}},");
    }
    println!("}};\n");
    println!("constexpr LowercaseRun kLowercaseRuns[] = {{");
    for (first, last, stride, delta) in lowercase_runs() {
        println!("    {{0x{first:04X}, 0x{last:04X}, {stride}, {delta}}},");
    }
    println!("}};");
}
