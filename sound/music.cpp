// SPDX-License-Identifier: MIT
#include "sound/music.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "sound/sound.h"
#include "state/game_state.h"

namespace {

constexpr int CalmTrack = 2;     // the menus' track
constexpr int SoftPercent = 40;  // the menus and the pause: this share of the player's volume

// The player's volume 0..10 in percent of the music's mastered level: its
// square, so each step sounds an even step louder, and the default six
// (36 %, about 9 dB down) leaves the effects well above the music.
int VolumePercent(int32_t tenths) {
  return tenths * tenths;
}

constexpr const char* TrackPaths[] = {"music/track1.xm", "music/track2.xm", "music/track3.xm"};

// What the mixer was last asked for. Not part of GameState: a demo, a dump or
// a save never sees it.
struct MusicPlayer {
  int track = 0;         // 1..3 asked to play, 0 silence
  int percent = -1;      // the loudness last set; -1 none yet
  int turn = 0;          // each in turn: the track of the running level, 0 before the first
  bool inLevel = false;  // last frame was a level in play (not ended, in the game scene)
  bool told[4] = {};     // by track: said this run that it cannot be played
};
MusicPlayer player;

// The tracks' names by track, read from their modules when first asked for.
struct TrackTitles {
  std::array<bool, 4> read{};
  std::array<std::string, 4> title;
};
TrackTitles titles;

// The title of an XM module: the 20 bytes after "Extended Module: ", up to the
// first NUL, without trailing spaces. Only printable ASCII is taken: anything
// else means the file is no module of ours, and it names nothing.
std::string ModuleTitle(const std::string& bytes) {
  constexpr std::string_view Magic = "Extended Module: ";
  constexpr size_t TitleBytes = 20;
  if (bytes.size() < Magic.size() + TitleBytes || bytes.compare(0, Magic.size(), Magic) != 0)
    return "";
  std::string title;
  for (size_t at = Magic.size(); at < Magic.size() + TitleBytes && bytes[at] != '\0'; ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte < 0x20 || byte > 0x7E)
      return "";
    title += static_cast<char>(byte);
  }
  while (!title.empty() && title.back() == ' ') title.pop_back();
  return title;
}

// The track a level plays; each in turn moves on when a level begins.
int LevelTrack(bool levelBegins) {
  const int32_t choice = game.options.musicTrack;
  if (choice != MusicEachInTurn)
    return choice;  // MusicOff is 0: silence
  if (levelBegins || player.turn == 0)
    player.turn = player.turn % 3 + 1;
  return player.turn;
}

}  // namespace

const char* MusicTrackPath(int track) {
  return track >= 1 && track <= 3 ? TrackPaths[track - 1] : "";
}

void UpdateMusic() {
  // A match's round in play is a level of its own, with the game's music.
  const bool inLevel = (game.scene == SceneGame && !game.jar.levelEnded) ||
                       (game.scene == SceneMatch && game.match.stage == MatchPlaying);
  const bool levelBegins = inLevel && !player.inLevel;
  player.inLevel = inLevel;
  if (game.scene == SceneTitle || !OpenMixerForMusic())
    return;  // the mixer opens with the sounds, at the title's end

  int track = 0;
  int share = 100;
  if (game.options.musicTrack == MusicOff) {
    track = 0;
  } else if (game.scene == SceneMenu) {
    track = CalmTrack;
    share = SoftPercent;
  } else if (inLevel) {
    track = LevelTrack(levelBegins);
    if (game.paused)
      share = SoftPercent;
  }
  // A level's end, a game's end, a round's end and the closing screen are silent.

  const int percent = VolumePercent(game.options.musicVolume) * share / 100;
  if (percent != player.percent) {
    platform::SetMusicVolume(percent);
    player.percent = percent;
  }
  if (track != player.track) {
    if (track == 0)
      platform::StopMusic();
    else if (!platform::PlayMusic(MusicTrackPath(track)) && !player.told[track]) {
      // The game goes on without it, and says so once a run, not at every ask.
      std::fprintf(stderr, "tarvanel: %s cannot be played; no music\n", MusicTrackPath(track));
      player.told[track] = true;
    }
    player.track = track;
  }
}

std::string MusicTrackTitle(int track) {
  if (track < 1 || track > 3)
    return "";
  const auto index = static_cast<size_t>(track);
  if (!titles.read[index]) {
    std::string bytes;
    // The header's first 37 bytes hold the title: the rest of the module is not read.
    platform::ReadFileContents(platform::GameDataFile(MusicTrackPath(track)).c_str(), &bytes, 64);
    titles.title[index] = ModuleTitle(bytes);
    titles.read[index] = true;
  }
  return titles.title[index];
}

void ForgetMusic() {
  titles = TrackTitles{};
  player.track = 0;
  player.percent = -1;
  std::fill(std::begin(player.told), std::end(player.told), false);
}
