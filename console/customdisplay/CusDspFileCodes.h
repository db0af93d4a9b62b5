#pragma once
// The block of one display in the "Custom Displays" definition file.
//
// Lines: "%03d %s" texts, "%03d %u" unsigned and "%03d %d" signed numbers,
// "%03d %d %s" indexed popup lines; a line array is one line per element
// with the same code ("<code> " for an empty element). Markers, each a line
// of its own: "@C@" ends a column, "@F@" a field of a menu option, "@M@" a
// menu option, "@L@" a layout, "@P@" a start-up field, "@D@" the display;
// "#" separates.
//
// Written in this order:
//   101 title, 106 folder, 113 custom code file, 129 editable (%d);
//   112* access, 102* description, 107* post-, 108* pre-processing script;
//   167 service display, 121 refresh interval (%d);
//   151 font: height, width, escapement, orientation, weight, italic,
//       underline, strike-out, charset, output precision, clip precision,
//       quality, pitch and family (%u each, a height of -13 is 4294967283),
//       then the face name with every blank written as "-";
//   152 background, 154 grid-line, 153 text colour, 159 fill background,
//   157 alternate bars, 150 custom appearance, 156 grid lines, 158 extra row
//   height, 260 rows per bar;
//   common code 109* NT, 110* UNIX, 111* VMS, 126* AS/400, 127* MVS,
//   128* Tandem; agent scripts 103*, 104*, 105*, 123*, 124*, 125*;
//   140 cache enabled, 141 cache days, 142 cache fields, 130 data source,
//   131 drop target, 132* accepted displays;
//   seals 161 NT .. 166 Tandem (NT, UNIX, VMS, AS/400, MVS, Tandem);
//   168 allow multiple copies, 169* service help;
//   per column: "#", 201 title, 205 code, 208 tag, 202 align, 203 default,
//     207 unique, 204 display as, 206 sort, 209 preserve (%d), "@C@";
//   "#"; per popup p = 0..9: 301 p title, 302 p access line (one per line);
//   per option: "#", 311 title, 331* access, 313 enable mode, 336 enable
//     condition, 325 confirm, 345 default, 346 drop entry, 358 icon; "#",
//     321 popup, 322 position; "#", 312* help, 351* AS/400, 330* fields,
//     352* MVS, 314* NT, 326* post, 327* pre, 353* Tandem, 315* UNIX,
//     316* VMS, 354* init AS/400, 355* init MVS, 337* init NT, 338* init
//     post, 339* init pre, 356* init Tandem, 340* init UNIX, 341* init VMS,
//     350* controls; seals 361..366, init seals 367..372 (NT, UNIX, VMS,
//     AS/400, MVS, Tandem); "#"; per field: its lines (kFieldLines, menu
//     order), "@F@", "#"; "@M@";
//   per layout: 501 name, 502 codes, "@L@", "#";
//   420 option flag, 421* start-up help, 122* start-up script;
//   per start-up field: its lines (start-up order), "@P@", "#";
//   "@D@", "#".
//
// Reading: the code is the number at the start of the line, the value what
// follows the first blank, untrimmed; lines without a blank and unknown
// codes are skipped. Numbers read as strtol does (low 32 bits); popup
// indexes are clamped to 0..9; "-" in the face reads as a blank and a face
// longer than 31 characters is cut. A menu option missing a script keeps
// its template; its access and help lines are always the file's.

#include <array>

namespace tw::customdisplay::file {

inline constexpr const char* kColumnEnd = "@C@";
inline constexpr const char* kOptionFieldEnd = "@F@";
inline constexpr const char* kMenuEnd = "@M@";
inline constexpr const char* kLayoutEnd = "@L@";
inline constexpr const char* kStartupFieldEnd = "@P@";
inline constexpr const char* kDisplayEnd = "@D@";

// The members of an input field in the file.
enum class FieldMember {
    Code,
    Colour,
    Comment,
    DefaultValue,
    DependsOnCheckbox,
    DependsOnValue,
    Mask,
    MaxLength,
    Flags,
    Page,
    Column,
    Script,
    ColumnSpan,
    RowSpan,
    Tag,
    Title,
    Type,
    ListValues
};

struct FieldLine {
    FieldMember member;
    int menuCode;
    int startupCode;
};

// Menu-option fields are written in this order; start-up fields in the same
// order but with column span and row span last (after the list values).
inline constexpr std::array<FieldLine, 18> kFieldLines { {
    { FieldMember::Code, 317, 401 },
    { FieldMember::Colour, 343, 427 },
    { FieldMember::Comment, 323, 405 },
    { FieldMember::DefaultValue, 344, 428 },
    { FieldMember::DependsOnCheckbox, 332, 425 },
    { FieldMember::DependsOnValue, 347, 431 },
    { FieldMember::Mask, 333, 423 },
    { FieldMember::MaxLength, 334, 424 },
    { FieldMember::Flags, 324, 406 },
    { FieldMember::Page, 329, 432 },
    { FieldMember::Column, 335, 422 },
    { FieldMember::Script, 342, 426 },
    { FieldMember::ColumnSpan, 348, 429 },
    { FieldMember::RowSpan, 349, 430 },
    { FieldMember::Tag, 357, 407 },
    { FieldMember::Title, 318, 402 },
    { FieldMember::Type, 320, 404 },
    { FieldMember::ListValues, 319, 403 },
} };

} // namespace tw::customdisplay::file
