#pragma once
// The text the game and the club server exchange: reply framing, numbers and reals, the two
// request body forms and the account field checks. Both sides link this one unit so that they
// agree by construction. Wire text is CP1251 bytes unless a function says UTF-8.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorvan::wire {

// ---- Replies -----------------------------------------------------------------------------------

// True when the two letters of `marker` stand next to each other in the part of the reply before
// its first "$" (all of it when there is none): data after "$" may hold any letters ("Hanoi").
bool HasMarker(std::string_view reply, std::string_view marker);

// The run of decimal digits right after the last "$"; none without "$" or without a digit there.
std::optional<long long> NumberAfterLastDollar(std::string_view reply);

// Records open after a "$" and end before the next "$", before "*" or at the end of the reply.
std::vector<std::string_view> Records(std::string_view reply);
// The k-th record (1-based); none when the reply has fewer.
std::optional<std::string_view> Record(std::string_view reply, int k);

// The k-th field (1-based) of a record whose fields are separated by `separator` (a blank, or
// "~" in the profile); none when the record has fewer fields, so the caller keeps its placeholder.
std::optional<std::string_view> Field(std::string_view record, char separator, int k);

// Text fit for one field: "#" for an empty text; the separator, "$", "*", CR, LF and other
// control bytes become "_", so that no record can be cut or extended by its content.
std::string FieldText(std::string_view text, char separator = ' ');

// ---- Reals -------------------------------------------------------------------------------------

// The game's reading of a real: blanks, "-" and digits pass; the first other character is taken as
// the decimal point and the scan stops. Empty text is 0; text that does not convert gives none.
std::optional<double> LenientReal(std::string_view text);

// The game's writing: below 0.00001 in absolute value "0"; else the shortest general form with up
// to 15 significant digits and "." as the point (an exponent only from 1e15 on, as "1.5E15").
std::string ClientRealText(double value);

// The server's writing: fixed notation, at most 10 decimals, no trailing zeros or ".", "0" below
// 0.00001. Never an exponent: the game's lenient reading would take its "e" for the point.
std::string ServerRealText(double value);

// The server's reading of a real sent by a game: "." or "," as the point, with or without an
// exponent ("5E-5"); blanks around it are allowed. Infinities, NaN and other text give none.
std::optional<double> ParseClientReal(std::string_view text);

// A whole decimal number with an optional "-" and nothing else; none on overflow or other text.
std::optional<long long> ParseInteger(std::string_view text);

// ---- Request bodies ----------------------------------------------------------------------------

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Letters, digits and "-._~" kept, every other byte written %XX (capital hex digits).
std::string PercentEncode(std::string_view bytes);

// Field list: names and values (UTF-8) percent-encoded, letters, digits and "-._~" kept, joined
// by "&" and "=".
std::string EncodeFieldList(const FormFields& fields);
// Inverse: splits on "&" and the first "=", turns "+" into a blank, decodes %XX. Values stay
// UTF-8 bytes. A "%" without two hex digits after it is kept as it stands.
FormFields DecodeFieldList(std::string_view body);

// Raw body: "name=value" joined by "&" as CP1251 text; only "%", "&" and "=" inside a value are
// written %25, %26, %3D so that a value holding them cannot cut or corrupt the request.
std::string EncodeRawBody(const FormFields& fields);
// Inverse: splits on "&" and the first "=", decodes %XX only ("+" stays "+"). Values stay CP1251.
FormFields DecodeRawBody(std::string_view body);

// The value of the first field of that name; none when the body lacks it.
std::optional<std::string_view> FindField(const FormFields& fields, std::string_view name);

// ---- Account fields ----------------------------------------------------------------------------

enum class Lamp { kRed = 1, kYellow = 2, kGreen = 3 };
enum class AccountField { kNick, kCity, kPassword, kEmail };

// Latin letters, Cyrillic letters, digits and ! ( ) , - . @ _ (one CP1251 byte).
bool IsAllowedChar(unsigned char c);
bool IsCyrillicLetter(unsigned char c);
// Every byte outside the allowed set becomes `replacement`.
std::string ReplaceDisallowed(std::string_view cp1251, char replacement = '_');

// The lamp of an account field (CP1251 text): only the city may be yellow (Cyrillic letters);
// yellow counts as red for the other three.
Lamp CheckAccountField(AccountField field, std::string_view cp1251);

} // namespace zorvan::wire
