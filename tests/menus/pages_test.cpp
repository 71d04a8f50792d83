// SPDX-License-Identifier: MIT
// The pages beyond the main menu on the platform's test double: each keeps
// its texts in the panel below the title's germs, one font's cell apart, with
// the main page's bar behind the chosen row; keys are named in the player's
// language, the Options page's Keys row shows the keys and its Music row the
// tracks' names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "demo/demo_file.h"
#include "menus/menus.h"
#include "menus/words.h"
#include "rules/daily.h"
#include "tests/menus/menu_fixture.h"

namespace {

constexpr uint32_t Yellow = 0xFFFFFF37;

class PagesTest : public MenuTest {
 protected:
  // The game's own word table of a language, as the game reads it.
  static void UseWordTable(int32_t language) {
    namespace fs = std::filesystem;
    for (const char* folder : {"en", "de"}) {
      const std::string table = std::string("lang/") + folder + "/local.ini";
      if (fs::exists(table))
        continue;  // copied for the other language
      fs::create_directories(std::string("lang/") + folder);
      fs::copy_file(fs::path(TARVANEL_SOURCE_DIR) / "lang" / folder / "local.ini", table);
    }
    game.options.language = language;
    ReadTextTable();
  }

  static const fake::TextCall* TextOf(const std::string& words) {
    for (const fake::TextCall& text : Texts()) {
      if (text.text == words)
        return &text;
    }
    return nullptr;
  }

  static void Draw() {
    fake::ClearRecords();
    DrawMenu();
  }
};

// A page as the tests open it, and the label of each of its rows in order.
struct PageCase {
  const char* name;
  std::function<void()> open;
  std::function<std::vector<std::string>()> labels;
};

std::string Word(::Word word) {
  return game.text.word[word];
}

std::vector<PageCase> PageCases() {
  return {
      {"More",
       [] {
         game.menuPage = MorePage;
         game.moreItem = 0;
       },
       [] {
         return std::vector<std::string>{Word(WordOptions), Word(WordTwoPlayers),
                                         Word(WordAgainstComputer), Word(WordDailyJar),
                                         Word(WordLastGame)};
       }},
      {"Options",
       [] {
         game.menuPage = OptionsPage;
         game.moreItem = 0;
       },
       [] {
         return std::vector<std::string>{
             Word(WordLanguage), Word(WordKeys),   Word(WordMusicVolume), Word(WordEffectsVolume),
             Word(WordPace),     Word(WordMotion), Word(WordMusicTrack)};
       }},
      {"Keys",
       [] {
         game.menuPage = KeysPage;
         game.moreItem = 0;
         game.keysColumn = 0;
       },
       [] {
         std::vector<std::string> labels;
         for (int action = 0; action < ActionCount; ++action)
           labels.push_back(game.text.word[WordActionLeft + action]);
         labels.push_back(Word(WordResetKeys));
         return labels;
       }},
      {"TwoPlayers", [] { OpenMatchSetup(false); },
       [] {
         const std::string one = Word(WordPlayerOne) + ": ";
         const std::string two = Word(WordPlayerTwo) + ": ";
         return std::vector<std::string>{one + game.text.entry[8], one + game.text.entry[9],
                                         two + game.text.entry[8], two + game.text.entry[9],
                                         Word(WordStartMatch)};
       }},
      {"AgainstTheComputer", [] { OpenMatchSetup(true); },
       [] {
         const std::string one = Word(WordPlayerOne) + ": ";
         const std::string two = Word(WordComputer) + ": ";
         return std::vector<std::string>{one + game.text.entry[8], one + game.text.entry[9],
                                         two + game.text.entry[8], two + game.text.entry[9],
                                         Word(WordStrength),       Word(WordStartMatch)};
       }},
      // Today's jar's pages: the heading's line holds the date (and on the
      // result page of a practice game, its mark) beside the heading.
      {"DailyStart",
       [] {
         game.menuPage = DailyStartPage;
         game.daily.day = DayOfDate("2026-12-28");
       },
       [] { return std::vector<std::string>{Word(WordDailyPlay)}; }},
      {"DailyResult",
       [] {
         game.menuPage = DailyPage;
         game.moreItem = 0;
         game.daily.day = DayOfDate("2026-12-28");
         game.daily.practice = true;
         game.daily.shared = true;
         game.result = {true, 754000, 123400};
       },
       [] {
         return std::vector<std::string>{Word(WordShare), Word(WordWatch), Word(WordBackToMenu)};
       }},
      {"LastGame",
       [] {
         game.menuPage = LastGamePage;
         game.moreItem = 0;
       },
       [] {
         return std::vector<std::string>{Word(WordWatch), Word(WordShare)};
       }},
  };
}

// Each row of each page chosen in turn (Down walks them), in English and in
// German: every text lies in the panel below the title's germs, a box at least
// its font's cell high, no two boxes overlap, and the bar is drawn behind the
// chosen row's label, which alone of the rows is yellow.
TEST_F(PagesTest, EachChosenRowHasTheBarAndNoTextsBoxCutsOrOverlapsAnother) {
  for (int32_t language : {LanguageEnglish, LanguageGerman}) {
    UseWordTable(language);
    for (const PageCase& page : PageCases()) {
      page.open();
      const std::vector<std::string> labels = page.labels();
      for (size_t row = 0; row < labels.size(); ++row) {
        SCOPED_TRACE(std::string(page.name) + ", language " + std::to_string(language) + ", row " +
                     std::to_string(row));
        // The page's own handler chose the row.
        if (page.name == std::string("TwoPlayers") ||
            page.name == std::string("AgainstTheComputer")) {
          if (row == 0) {
            Frame(MorePagesHandler, {KeyDown});  // from the start row, the first
            Frame(MorePagesHandler, {});
          }
        }
        Draw();
        const fake::TextCall* label = TextOf(labels[row]);
        ASSERT_NE(label, nullptr) << labels[row];
        EXPECT_EQ(label->argb, Yellow);
        for (const std::string& other : labels) {
          const fake::TextCall* text = TextOf(other);
          if (text != nullptr && other != labels[row]) {
            EXPECT_NE(text->argb, Yellow) << other;
          }
        }
        // The bar's pieces, from the menu's sel.txe, behind the label's cell.
        int bars = 0;
        for (const fake::SpriteCall& sprite : Sprites()) {
          if (sprite.path != "textures/sel.txe")
            continue;
          ++bars;
          const float top = sprite.translation.y;
          const float bottom =
              top + static_cast<float>(sprite.bottom - sprite.top) * sprite.scale.y;
          EXPECT_LE(top, static_cast<float>(label->top));
          EXPECT_GE(bottom, static_cast<float>(label->top + label->fontHeight));
        }
        EXPECT_GT(bars, 0);
        const int panelTop = static_cast<int>(292 * game.scale.sy);
        const int panelBottom = static_cast<int>(600 * game.scale.sy);
        for (size_t a = 0; a < Texts().size(); ++a) {
          const fake::TextCall& text = Texts()[a];
          EXPECT_GE(text.top, panelTop) << text.text;
          EXPECT_LE(text.top + text.fontHeight, panelBottom) << text.text;
          EXPECT_GE(text.bottom - text.top, text.fontHeight) << text.text << ": its tails are cut";
          for (size_t b = 0; b < a; ++b) {
            const fake::TextCall& other = Texts()[b];
            const bool apart = text.right <= other.left || other.right <= text.left ||
                               text.bottom <= other.top || other.bottom <= text.top;
            EXPECT_TRUE(apart) << "\"" << text.text << "\" and \"" << other.text << "\"";
          }
        }
        Frame(MorePagesHandler, {KeyDown});
        Frame(MorePagesHandler, {});
      }
    }
  }
}

// The Keys page's ten rows do not fit at once: the column scrolls so that the
// chosen one is shown, and marks say that rows are hidden.
TEST_F(PagesTest, TheKeysPageScrollsToTheChosenRow) {
  UseWordTable(LanguageEnglish);
  game.menuPage = KeysPage;
  const std::string reset = Word(WordResetKeys);
  Draw();
  EXPECT_NE(TextOf(Word(WordActionLeft)), nullptr);
  EXPECT_EQ(TextOf(reset), nullptr);
  EXPECT_NE(TextOf("\u25BC"), nullptr);
  EXPECT_EQ(TextOf("\u25B2"), nullptr);
  for (int row = 0; row < ActionCount; ++row) {
    Frame(MorePagesHandler, {KeyDown});
    Frame(MorePagesHandler, {});
  }
  Draw();
  ASSERT_NE(TextOf(reset), nullptr);
  EXPECT_EQ(TextOf(reset)->argb, Yellow);
  EXPECT_EQ(TextOf(Word(WordActionLeft)), nullptr);
  EXPECT_NE(TextOf("\u25B2"), nullptr);
}

// The keys a player can give an action, by the names the Keys page shows.
TEST_F(PagesTest, KeysAreNamedInThePlayersLanguage) {
  const struct {
    int code;
    const char* english;
    const char* german;
  } cases[] = {
      {0x9D, "Right Ctrl", "Strg rechts"},
      {0x1D, "Left Ctrl", "Strg links"},
      {0x36, "Right Shift", "Shift rechts"},
      {KeyReturn, "Return", "Eingabe"},
      {0x0E, "Backspace", "Rücktaste"},
      {0xD3, "Delete", "Entf"},
      {0xC9, "Page Up", "Bild auf"},
      {0xC7, "Home", "Pos1"},
      {0x4F, "Num 1", "Num 1"},
      {0x9C, "Num Enter", "Num Enter"},
      {0x0C, "-", "-"},
      {KeySpace, "Space", "Leer"},
      {KeyLeft, "\u2190", "\u2190"},
      {0x1E, "A", "A"},
      {KeyF5, "F5", "F5"},
      {KeyTab, "Tab", "Tab"},
  };
  for (int32_t language : {LanguageEnglish, LanguageGerman}) {
    UseWordTable(language);
    for (const auto& key : cases) {
      EXPECT_EQ(KeyLabel(key.code), language == LanguageGerman ? key.german : key.english)
          << "key " << key.code << ", language " << language;
    }
    // No key the page can take shows a name of the demo files ("RightControl",
    // "KeypadMinus"): none joins two words without a space.
    for (int code = 0; code < 256; ++code) {
      if (!KeyCanBeTaken(code, false) || demo::KeyNameOf(code) == nullptr)
        continue;
      const std::string label = KeyLabel(code);
      for (size_t at = 1; at < label.size(); ++at) {
        EXPECT_FALSE(std::islower(static_cast<unsigned char>(label[at - 1])) &&
                     std::isupper(static_cast<unsigned char>(label[at])))
            << label;
      }
    }
  }
}

TEST_F(PagesTest, TheOptionsPagesKeysRowShowsTheKeysOfPlay) {
  UseWordTable(LanguageGerman);
  game.menuPage = OptionsPage;
  Draw();
  EXPECT_NE(TextOf("\u2190 \u2192 Leer \u2191 \u2193 Esc"), nullptr);
  game.options.keys.keyboard[ActionTurn] = 0x9D;
  Draw();
  EXPECT_NE(TextOf("\u2190 \u2192 Strg rechts \u2191 \u2193 Esc"), nullptr);
}

// The tracks by the names their modules carry; a module that cannot be read,
// or holds no title of ours, by its number.
TEST_F(PagesTest, TheMusicRowNamesTheTracks) {
  UseWordTable(LanguageEnglish);
  std::filesystem::create_directories("music");
  auto module = [](const std::string& title) {
    std::string bytes = "Extended Module: " + title;
    bytes.resize(17 + 20, '\0');
    return bytes + '\x1A' + std::string("tarvanel_music").append(6, '\0');
  };
  WriteFile("music/track1.xm", module("Bright Jar"));
  WriteFile("music/track2.xm", module("Still\x07Water"));  // a control byte: no title
  WriteFile("music/track3.xm", "Not a module at all, but long enough to hold a title");
  game.menuPage = OptionsPage;
  const struct {
    int32_t track;
    std::string shown;
  } cases[] = {
      {1, "< Bright Jar >"},
      {2, "< " + Word(WordTrack) + " 2 >"},
      {3, "< " + Word(WordTrack) + " 3 >"},
      {MusicOff, "< " + Word(WordMusicOff) + " >"},
      {MusicEachInTurn, "< " + Word(WordMusicTurns) + " >"},
  };
  for (const auto& track : cases) {
    game.options.musicTrack = track.track;
    Draw();
    EXPECT_NE(TextOf(track.shown), nullptr) << track.shown;
  }
}

}  // namespace
