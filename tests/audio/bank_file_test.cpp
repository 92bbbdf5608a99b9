/*
 * Checks parseBank on texts held in memory, with no bank files involved. One well-formed text is
 * compared field by field, a table of broken texts is matched against the expected line and
 * message, and two oversized inputs must be refused. A result that tests false means failure, and
 * the BankError passed in then tells where and why. The tests share no state, so they can run in
 * any order.
 */
#include "engine/audio/BankFile.h"

#include <gtest/gtest.h>

namespace {

using namespace eng::audio;

TEST(BankFile, ReadsEveryField) {
  // The layout is mixed on purpose: CRLF and LF endings, a blank line, comments on their own and
  // after a statement, quoted and bare words, and a final "end" without a newline.
  const std::string text =
      "velmora-bank 1\r\n"
      "# a comment\n"
      "bus \"Bus:/FX\" parent \"bus:/\" volume 0.5   # trailing comment\n"
      "\n"
      "event \"event:/Music/music\"\n"
      "  bus \"Bus:/Music\"\n"
      "  volume 0.8\n"
      "  fadeout 1.5\n"
      "  onchange crossfade 0.25\n"
      "  parameter \"Switch\" 0 14 0.5\n"
      "  parameter texture -1 1\n"
      "  sound \"sound/a b.wav\" loop volume 0.5 pitch 2 when Switch 0 1 when texture -1 0\n"
      "  sound sound/c.wav\n"
      "end\n"
      "event event:/b\n"
      "end";
  BankError err;
  auto bank = parseBank(text, &err);
  ASSERT_TRUE(bank) << err.line << ": " << err.message;
  ASSERT_EQ(bank->buses.size(), 1u);
  EXPECT_EQ(bank->buses[0].parent, "bus:/");
  EXPECT_EQ(bank->buses[0].volume, 0.5f);
  ASSERT_EQ(bank->events.size(), 2u);
  const EventDef& e = bank->events[0];
  EXPECT_EQ(e.path, "event:/Music/music");
  // Paths keep the case they were written in, although duplicate names are compared without regard
  // to case, as the table in the next test shows.
  EXPECT_EQ(e.bus, "Bus:/Music");
  // Exact comparison works because the parsed number must round to the same float as the literal.
  EXPECT_EQ(e.volume, 0.8f);
  EXPECT_EQ(e.fadeOut, 1.5f);
  EXPECT_EQ(e.onChange, OnChange::CROSSFADE);
  EXPECT_EQ(e.crossfade, 0.25f);
  ASSERT_EQ(e.parameters.size(), 2u);
  EXPECT_EQ(e.parameters[0].initial, 0.5f);
  EXPECT_EQ(e.parameters[1].initial, -1.f);  // the default defaults to the minimum
  ASSERT_EQ(e.sounds.size(), 2u);
  const SoundDef& s = e.sounds[0];
  EXPECT_EQ(s.file, "sound/a b.wav");
  EXPECT_TRUE(s.loop);
  EXPECT_EQ(s.volume, 0.5f);
  EXPECT_EQ(s.pitch, 2.f);
  ASSERT_EQ(s.when.size(), 2u);
  // A condition holds the index of its parameter, not the name: "texture" is declared second, so
  // it is 1.
  EXPECT_EQ(s.when[1].parameter, 1);
  EXPECT_EQ(s.when[1].maximum, 0.f);
  // One looping sound is enough: the second sound of this event does not loop. An event with no
  // sounds does not loop either.
  EXPECT_TRUE(e.loops());
  EXPECT_FALSE(bank->events[1].loops());
  EXPECT_TRUE(bank->events[1].sounds.empty());
}

TEST(BankFile, NamesTheLineAndTheFault) {
  const std::string head = "velmora-bank 1\nevent \"event:/e\"\n  parameter p 0 1\n";
  struct Case {
    std::string text;
    // Counted from 1. An event still open at the end of the text is reported on the last written
    // line, not on the empty one after its newline.
    int line;
    // Only a fragment that the message must contain. A number too big for a float, such as 1e40,
    // counts as a bad number, while 11 is readable but out of range. The NUL case passes its
    // length, 15 + 2 = 17 bytes, since the string would otherwise end at the NUL.
    const char* message;
  } cases[] = {
      {"", 1, "empty bank file"},
      {"bank 1\n", 1, "not a bank file"},
      {"velmora-bank 2\n", 1, "unsupported bank version"},
      {"velmora-bank 1 extra\n", 1, "unexpected word: extra"},
      {"velmora-bank 1\nsound x.wav\n", 2, "unknown keyword: sound"},
      {"velmora-bank 1\nevent \"event:/e\n", 2, "unterminated quote"},
      {"velmora-bank 1\nevent \"\"\n", 2, "bad event path"},
      {"velmora-bank 1\nevent e\nend\nevent E\n", 4, "event declared twice: E"},
      {"velmora-bank 1\nbus b\nbus B\n", 3, "bus declared twice: B"},
      {"velmora-bank 1\nbus b colour red\n", 2, "unknown bus option: colour"},
      {"velmora-bank 1\nevent e\n", 2, "event without \"end\": e"},
      {"velmora-bank 1\nevent e\nevent f\n", 3, "unknown event line: event"},
      {head + "  volume loud\n", 4, "bad number for volume: loud"},
      {head + "  volume 11\n", 4, "volume out of range: 11"},
      {head + "  volume nan\n", 4, "bad number for volume: nan"},
      {head + "  volume 1e40\n", 4, "bad number for volume: 1e40"},
      {head + "  volume\n", 4, "missing volume"},
      {head + "  fadeout -1\n", 4, "fade-out seconds out of range: -1"},
      {head + "  onchange fade\n", 4, "unknown onchange mode: fade"},
      {head + "  parameter p 0 1\n", 4, "parameter declared twice: p"},
      {head + "  parameter q 1 1\n", 4, "parameter minimum must be below its maximum"},
      {head + "  parameter q 0 1 2\n", 4, "parameter default out of range: 2"},
      {head + "  sound x.wav when q 0 1\n", 4, "sound refers to an undeclared parameter: q"},
      {head + "  sound x.wav when p 1 0\n", 4, "empty parameter range"},
      {head + "  sound x.wav pitch 0\n", 4, "pitch out of range: 0"},
      {head + "  sound x.wav reverse\n", 4, "unknown sound option: reverse"},
      {head + "  sound \"a\x01\"\n", 4, "control character in sound file"},
      {head + "  sound x.wav\n" + std::string(5000, ' ') + "\n", 5, "line too long"},
      {std::string("velmora-bank 1\n\0\n", 17), 2, "NUL byte"},
  };
  for (const Case& c : cases) {
    // Cut to 80 characters because one case carries a line of 5000 spaces.
    SCOPED_TRACE(c.text.substr(0, 80));
    // Fresh for each case, so a line or message left by the previous one cannot satisfy the
    // checks.
    BankError err;
    EXPECT_FALSE(parseBank(c.text, &err));
    EXPECT_EQ(err.line, c.line);
    EXPECT_NE(err.message.find(c.message), std::string::npos) << err.message;
  }
}

TEST(BankFile, LimitsHoldAgainstHugeInputs) {
  std::string many = "velmora-bank 1\nevent e\n  parameter p 0 1\n";
  // The <= adds one sound more than the limit allows.
  for (size_t i = 0; i <= kMaxSoundsPerEvent; ++i) many += "  sound x.wav\n";
  BankError err;
  EXPECT_FALSE(parseBank(many + "end\n", &err));
  EXPECT_EQ(err.message, "too many sounds in one event");
  // The header line puts this 15 bytes over the limit. The filler is also a single overlong line,
  // so the expected message shows that the total size is judged first.
  EXPECT_FALSE(parseBank("velmora-bank 1\n" + std::string(kMaxBankBytes, '#'), &err));
  EXPECT_EQ(err.message, "bank larger than 1 MB");
}

}  // namespace
