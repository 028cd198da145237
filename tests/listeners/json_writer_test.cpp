// The JSON writer: whole numbers as numbers as far as a double holds every whole number and
// strings of digits beyond, on both sides; texts escaped as the JSON library the records are read
// with escapes them; and the commas and brackets of nested objects and arrays.
#include "listeners/json_writer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace skada {
namespace {

std::string written(const std::function<void(JsonWriter&)>& write) {
  StringSink sink;
  {
    Output out(sink);
    JsonWriter json(out);
    write(json);
  }
  return sink.text;
}

std::string written(WideInt value) {
  return written([&](JsonWriter& json) { json.whole(value); });
}

std::string escapedText(std::string_view text) {
  return written([&](JsonWriter& json) { json.text(text); });
}

TEST(JsonWhole, NumbersUpTo2To53StringsBeyond) {
  const WideInt exact = WideInt(1) << 53;
  EXPECT_EQ(written(0), "0");
  EXPECT_EQ(written(exact), "9007199254740992");
  EXPECT_EQ(written(exact + 1), "\"9007199254740993\"");
  EXPECT_EQ(written(-exact), "-9007199254740992");
  EXPECT_EQ(written(-exact - 1), "\"-9007199254740993\"");
  const WideInt widest = WideInt(~WideUnsigned(0) >> 1);
  EXPECT_EQ(written(widest), "\"170141183460469231731687303715884105727\"");
  EXPECT_EQ(written(-widest - 1), "\"-170141183460469231731687303715884105728\"");
}

TEST(JsonString, EscapedAsJson) {
  EXPECT_EQ(escapedText("Öra: \"Hör\" -1.\\\n\t"), "\"Öra: \\\"Hör\\\" -1.\\\\\\n\\t\"");
}

// Texts worked out by hand: what JSON must escape, UTF-8 of every length kept as it is, and each
// kind of byte that is not UTF-8 replaced by U+FFFD, one for each start of a character that
// does not end (the next byte is then read afresh).
TEST(JsonString, HardTexts) {
  const std::string fffd = "\xEF\xBF\xBD";
  const struct {
    std::string_view text;
    std::string escaped;
  } cases[] = {
      {"", ""},
      {"\"", "\\\""},
      {"\\", "\\\\"},
      {"/", "/"},
      {std::string_view("a\0b", 3), "a\\u0000b"},
      {"\x01\x1f", "\\u0001\\u001f"},
      {"\b\f\n\r\t", "\\b\\f\\n\\r\\t"},
      {"\x0b\x1b", "\\u000b\\u001b"},
      {"\x7f", "\x7f"},
      {"Blödningstakt", "Blödningstakt"},
      {"€ 🙂", "€ 🙂"},
      {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},  // U+10FFFF, the last code point
      {"\x80", fffd},                              // a continuation byte alone
      {"\xFF", fffd},
      {"\xC0\xAF", fffd + fffd},                    // an overlong '/'
      {"\xE0\x80\x80", fffd + fffd + fffd},         // an overlong NUL
      {"\xED\xA0\x80", fffd + fffd + fffd},         // a surrogate
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // beyond U+10FFFF
      {"\xE2\x82", fffd},                           // cut short at the end
      {"\xE2\x82" "A", fffd + "A"},                 // cut short by a letter, which stays
      {"\xF0\x9F\x99" "\"", fffd + "\\\""},
      {"\xC3\xC3\xB6", fffd + "ö"},
  };
  for (const auto& [text, escaped] : cases) {
    EXPECT_EQ(escapedText(text), "\"" + escaped + "\"") << testing::PrintToString(std::string(text));
  }
}

// The records were escaped by the JSON library before they had a writer of their own, and their
// readers parse them with it: every text of up to two bytes, and many longer ones of the bytes
// where UTF-8 and JSON change their minds, come out as the library writes them.
TEST(JsonString, AsTheJsonLibraryEscapes) {
  const auto library = [](const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  std::vector<std::string> texts;
  for (int first = 0; first < 256; ++first) {
    texts.push_back(std::string(1, char(first)));
    for (int second = 0; second < 256; ++second) texts.push_back({char(first), char(second)});
  }
  constexpr char kEdges[] = "\0\x1f \"\\\x7f\x80\x8f\x90\x9f\xa0\xbf\xc0\xc1\xc2\xdf\xe0\xe1\xec\xed\xee\xef"
                           "\xf0\xf1\xf3\xf4\xf5\xff" "A";
  const std::string_view edges(kEdges, sizeof kEdges - 1);
  std::mt19937 random(2026);
  for (int i = 0; i < 200000; ++i) {
    std::string text(1 + random() % 9, ' ');
    for (char& byte : text) byte = edges[random() % edges.size()];
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    ASSERT_EQ(escapedText(text), library(text)) << testing::PrintToString(text);
  }
}

TEST(JsonWriter, PutsTheCommasAndBracketsOfNestedValues) {
  EXPECT_EQ(written([](JsonWriter& json) {
              json.beginObject();
              json.key("a").whole(1);
              json.key("empty").beginObject().end();
              json.key("none").beginArray().end();
              json.key("list").beginArray().whole(1).text("två").null().boolean(true).boolean(false);
              json.beginArray().beginArray().end().beginObject().end().end();
              json.beginObject().key("x").wholeOrNull(std::nullopt).key("y").wholeOrNull(WideInt(-2)).end();
              json.end();
              json.key("last").text("");
              json.end();
            }),
            R"({"a":1,"empty":{},"none":[],"list":[1,"två",null,true,false,[[],{}],{"x":null,"y":-2}],"last":""})");
}

// Members made once by a writer of members alone, beginning with their comma, and put into
// objects as they are: among and after other members, first (without the comma), and as the
// first of an object that closes the one before it.
TEST(JsonWriter, PutsMembersMadeApartIntoObjects) {
  StringSink pieceSink;
  {
    Output out(pieceSink);
    JsonWriter piece = JsonWriter::ofMembers(out);
    piece.key("die").whole(10);
    piece.key("texts").beginArray().text("Sår").end();
  }
  EXPECT_EQ(pieceSink.text, R"(,"die":10,"texts":["Sår"])");
  char roll[] = "..,\"roll\":2";  // the members after room for the writer
  EXPECT_EQ(written([&](JsonWriter& json) {
              json.beginArray();
              json.beginObject().key("roll").whole(1).members(pieceSink.text).key("teeth").whole(3);
              json.nextObjectWith(roll + JsonWriter::kRoomBeforeMembers, sizeof roll - 1 - JsonWriter::kRoomBeforeMembers,
                                  pieceSink.text);
              json.nextObjectWith(roll + JsonWriter::kRoomBeforeMembers, sizeof roll - 1 - JsonWriter::kRoomBeforeMembers);
              json.members(pieceSink.text).end();
              json.beginObject().members(pieceSink.text).end();
              json.end();
            }),
            R"([{"roll":1,"die":10,"texts":["Sår"],"teeth":3},{"roll":2,"die":10,"texts":["Sår"]},)"
            R"({"roll":2,"die":10,"texts":["Sår"]},)"
            R"({"die":10,"texts":["Sår"]}])");
}

}  // namespace
}  // namespace skada
