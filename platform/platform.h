// SPDX-License-Identifier: MIT
// The seam between the game and the machine.
//
// Everything Tarvanel needs from the outside world is one of these free
// functions: the window and its events, the millisecond tick and the
// wall-clock seconds, the drawing surface with its pictures and fonts, the
// keyboard snapshot and the sound voices. platform/sdl implements them over
// SDL2; platform/fake is the test double that records what the game asks for.
// No other code includes SDL or knows whether it runs under test.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "rules/key_codes.h"  // the game's keyboard codes (KeyCode)

namespace platform {

// ---- Window and events ----

struct WindowSpec {
  const char* title;      // window title
  const char* className;  // X11 WM_CLASS / Wayland app id
  int width;              // client area, pixels
  int height;
  bool fullScreen;       // desktop-sized full screen, pointer hidden
  const char* iconPath;  // picture used as the window icon; may be null
};

// Creates the window hidden. False when no window can be made.
bool CreateGameWindow(const WindowSpec& spec);
void ShowGameWindow();
void DestroyGameWindow();

enum class Event {
  None,   // nothing was waiting
  Quit,   // the player closed the window
  Other,  // some other event was handled
};
// Removes and handles one waiting event, if any.
Event PumpOneEvent();

// The desktop's size in pixels.
void DesktopSize(int* width, int* height);

// ---- Frames ----

// Waits until the next frame is due: the display's pace, or at once when pacing
// is off. The main loop waits here first and only then handles the events that
// came meanwhile and fixes the frame's keys, so a key is read as late as
// possible and shows in the frame that is presented right after it.
void AwaitFrame();
// Called by the main loop before each frame: fixes this frame's tick, keys and
// keyboard focus, so that nothing changes them within a frame (and a recorded
// run can be played back). A key that went down and up again since the last
// frame counts as held in this one, so no tap is lost. False when a played-back
// run has no frames left.
bool BeginFrameInput();
// This frame's keys as BeginFrameInput fixed them (the machine's keys and a
// pad's buttons, by keyboard code, before the player's bindings), and whether
// the window has the keyboard focus: what a recording keeps of a frame.
// Reading them changes nothing, not even the keyboard's acquisition.
void FrameKeys(uint8_t keys[256], bool* focused);
// Runs the game's frames: frame() once per frame until it returns false, then
// ended(). The desktop loops until then and returns; the browser returns to the
// page at once and calls frame() from its display frames (a demo played headless:
// as many as fit in one), so nothing after this call may expect the game to be over.
void RunFrames(bool (*frame)(), void (*ended)());
// The switches of settings.cfg for this run: a played-back run replaces them
// with its own, a recorded run notes them.
void RunSwitches(bool* fullScreen, bool* soundOn);
// The player's options for this run, as the text of options.cfg: a played-back
// run hands back its own (true; none in a version 1 demo), a recorded run notes
// `options` (the last call counts), a live one does nothing.
bool RunOptions(std::string* options);
// Whether a match begun now plays as this version's do (a countdown before
// each round, the end's choices): yes in a live run and in a recorded one
// (whose demo says so from here on), and in a played-back run only when its
// demo's version knows them, so a match recorded before them plays as it was
// recorded.
bool LatestMatches();
// The keys (by code, non-zero) that are a match's second player's, so that a
// recorded run writes them apart from the first player's; null outside a match.
void SetSecondPlayerKeys(const uint8_t* keys);

// ---- Clocks ----

// Milliseconds since some fixed start; wraps after 49 days (take differences as int32).
uint32_t Ticks();
// Wall-clock seconds since 1970 at the moment the program started, with the tick
// read at that moment. The game derives the current second from the two and Ticks().
int64_t StartupSeconds();
uint32_t StartupTicks();

// ---- Drawing surface ----

// Makes the renderer for a back buffer of width x height pixels. False on failure.
bool CreateRenderer(int width, int height);
void DestroyRenderer();
bool RendererExists();
void Clear(uint32_t argb);
// Shows the back buffer at once (the frame waited for its moment in AwaitFrame;
// with vsync the display itself holds it until the blank). False when the
// surface was lost and everything made from it must be built again.
bool Present();
// Whether a lost surface can now be rebuilt.
bool SurfaceCanBeRebuilt();
// Whether AwaitFrame keeps the display's pace (on by default; off for headless
// playback at full speed).
void SetPresentPacing(bool on);
// Copies the back buffer's pixels in the rectangle (x, y, width, height) as ARGB,
// row after row, into argb. Call before Present. False when there is no surface.
bool ReadBackBuffer(int x, int y, int width, int height, uint32_t* argb);
// Writes the whole back buffer as a PNG picture. False on failure.
bool SaveScreenshot(const char* path);

// Pictures. Handles are positive; 0 means absent.
using Texture = int32_t;
// Loads a picture file (format recognised by content). Its texel size is the
// picture's size rounded up to powers of two. 0 when it cannot be loaded.
Texture LoadTexture(const char* path);
void ReleaseTexture(Texture texture);
// Texel size of a texture (powers of two); 0 x 0 for an absent one.
void TextureSize(Texture texture, int* width, int* height);

struct Vec2 {
  float x;
  float y;
};
// One textured quad: source rectangle in texels, scaled about the origin, turned by
// rotation radians (positive = counter-clockwise on screen) about centre (scaled
// units, relative to the quad's top-left), then moved by translation (pixels).
// Texels are modulated by argb and alpha-blended over the back buffer.
void DrawSprite(Texture texture, int left, int top, int right, int bottom, Vec2 scale, Vec2 centre,
                float rotation, Vec2 translation, uint32_t argb);

// Fonts: bold "Arial" with a cell height and an average character width in pixels.
using Font = int32_t;
Font CreateFont(int height, int width);  // 0 when it cannot be made
void ReleaseFont(Font font);
// The pixels a laid-out text takes: from the rectangle's top left, its widest
// line across and its lines' cells down, counted in full even where the
// rectangle's bottom leaves a line out. Empty (right == left) when nothing is drawn.
struct TextExtent {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};
// Text laid out top-left in the rectangle, broken at line feeds and at word
// boundaries where a line would pass the right edge; a word wider than the
// rectangle is squeezed to its width; nothing below the bottom.
TextExtent DrawText(Font font, const char* text, int left, int top, int right, int bottom,
                    uint32_t argb);

// ---- Keyboard ----

// Results of keyboard reads, in the codes the game has always used.
constexpr uint32_t KeyboardOk = 0;
constexpr uint32_t KeyboardOtherAppHasPriority = 0x80070005;  // window has no focus
constexpr uint32_t KeyboardNotAcquired = 0x8007000C;
constexpr uint32_t KeyboardInputLost = 0x8007001E;

bool OpenKeyboard();
void CloseKeyboard();
// Fills state[256] (indexed by keyboard code, non-zero = down). Fails with
// KeyboardNotAcquired until the keyboard is acquired, and after focus is lost.
uint32_t ReadKeyboard(uint8_t state[256]);
// Regains the keyboard; KeyboardOtherAppHasPriority while the window has no focus.
uint32_t AcquireKeyboard();

// ---- Files ----

// Opens a file named in UTF-8, as std::fopen does ("rb", "wb"): Windows is
// handed the name in wide characters, so a folder such as "Zoë" works there too.
// Every file the game reads or writes is opened here.
std::FILE* OpenFile(const char* path, const char* mode);
// Replaces a file's contents all at once: a temporary file of its own name in the
// same folder, flushed, put in place of the old one in one step (and the folder
// flushed where the system needs that). False when the new file could not be put
// in place, with errno saying why; the old file stays. Once it is in place the
// save is made: a folder that cannot be flushed is only said on stderr.
bool ReplaceFileContents(const char* path, const std::string& bytes);
// A whole file's bytes into `bytes`; false when it cannot be opened or read.
// Reading stops once more than `limit` bytes are in, so a caller that keeps
// files small sees one that is too big without reading all of it.
bool ReadFileContents(const char* path, std::string* bytes, size_t limit = SIZE_MAX);
// The name of a temporary file that ReplaceFileContents makes for `path`: the
// path, ".tarvanel-tmp-" and `unique`, six letters or digits of its own
// (mkostemp's "XXXXXX" where the system fills them in). No player names a copy
// of their own that way, so whatever has this form was left by a cut-short save.
std::string TemporaryFileName(const std::string& path, const char* unique);
// Whether `name` has that form for the file `fileName` (both without folders).
bool IsTemporaryFileName(const std::string& name, const std::string& fileName);

// The file of the game's own data (a word table, say) by its name relative to
// the game's folder, for the game to open: on Windows the player's folder
// first, else the folder of the program; elsewhere the name itself.
std::string GameDataFile(const char* path);

// Called after the game has written one of the player's files (the saved game,
// a best score) in full: where files need one more step to last, such as the
// browser's storage, the platform takes it here.
void FileWritten(const char* path);

// ---- Looking on ----

// Hands the platform the game's state as a run's dump says it (JSON): in the
// browser a script on the page can read it while the game runs, so that the
// page's tests wait for the state they need rather than for a time. Elsewhere
// nothing reads it.
void OfferState(std::string (*stateJson)());

// ---- The screen held upright, and the player's save key ----

// Whether the screen is held upright (taller than wide) in a home that lays the
// game and the match out for it: the phone page held upright says so, and those
// two scenes then draw their portrait layout. The desktop, Windows and a run
// under test answer false: the 800 x 600 layout everywhere.
bool ScreenUpright();
// Gives the back buffer a new size in pixels; the pictures and fonts made on the
// surface stay. The window keeps its size and the frame is scaled into it; the
// page's canvas takes the new shape.
void ResizeBackBuffer(int width, int height);
// Whether the save key would save now (a single-player game of the player's
// own in play): a home with controls of its own shows its Save only then.
void SetSaveAvailable(bool available);

// ---- Sharing ----

// What became of a text handed to the system: copied to the clipboard, taken
// by the system's share sheet, or not handed over at all.
enum class ShareResult { Copied, Shared, Failed };
// Hands a short text (a result and its replay link) to the system for the
// player to pass on: the clipboard on the desktop and on Windows; in the
// browser the phone's share sheet where it has one, else the clipboard.
ShareResult ShareText(const std::string& text);

// ---- The network ----

// Requests to a web server, each answered in a later frame: the game asks, goes
// on, and looks for the answer once a frame, so no frame ever waits on the
// network. Only https:// addresses are asked, and http:// to this machine
// (`AllowedWebAddress`); no redirect is followed; at most RequestBodyLimit bytes
// are sent and AnswerBodyLimit kept of an answer (a longer one fails), and a
// request not answered within RequestTimeoutSeconds fails.
using Request = int32_t;  // 0 names no request
constexpr size_t RequestBodyLimit = 64 * 1024;
constexpr size_t AnswerBodyLimit = 1024 * 1024;
constexpr int RequestTimeoutSeconds = 20;
enum class RequestState { Waiting, Answered, Failed };
struct Answer {
  RequestState state = RequestState::Waiting;
  int status = 0;    // the HTTP status of an answered request
  std::string body;  // its body, as the server sent it
};
// Sends a request ("GET" or "POST", a POST's body as JSON). 0 when it cannot be
// sent: an address not allowed, a body over the limit, no network to be had.
Request StartRequest(const char* method, const std::string& address, const std::string& body);
// Where the request stands. Once answered or failed it is forgotten, and a later
// poll of it, or of a request never made, is a failure.
Answer PollRequest(Request request);
// Forgets a request and any answer still to come.
void CancelRequest(Request request);
// Whether the game may send to this address: https:// to any host, http:// only
// to localhost, 127.0.0.1 or [::1]; no user name or password in it, nothing but
// printable ASCII, at most 2,000 bytes.
bool AllowedWebAddress(const std::string& address);

// ---- The system's values ----

// The value of an environment variable, empty when it is not set. The browser
// has none: there the page answers TARVANEL_SERVER (its ?server= address) and
// nothing else.
std::string EnvironmentValue(const char* name);
// Fills `bytes` from the system's source of secure random numbers. False when
// it has none to give.
bool SecureRandomBytes(uint8_t* bytes, size_t count);

// ---- The system's language ----

// The languages the player's system asks for, the preferred first, as locale
// names ("de_AT.UTF-8", "fr", "C", "de-DE"): on Linux those gettext would try
// (LANGUAGE's list unless the locale is C or POSIX, then LC_ALL, LC_MESSAGES or
// LANG), on Windows the user's interface language, in the browser the page's
// and the browser's languages. Empty when the system names none.
std::vector<std::string> SystemLocales();

// ---- Sound ----

// Opens the mixer: 22050 Hz, 16-bit, stereo. False when there is no sound device.
bool OpenAudio();
void CloseAudio();
using Effect = int32_t;  // positive; 0 means absent
// Loads a RIFF WAVE file into `voices` voices. 0 when it cannot be read or is empty.
Effect LoadEffect(const char* path, int voices);
// Starts the effect on its first idle voice; does nothing when all are busy.
void StartEffect(Effect effect);
// Lets one effect go, voices and samples; CloseAudio lets them all go.
void ReleaseEffect(Effect effect);
// The loudness of every effect, in tenths of the file's own: 10 plays the
// files as they are, 0 is silence.
void SetEffectsVolume(int tenths);

// ---- Music ----
// One music module at a time plays beside the effects, in the same mixer.

// Starts the XM module at path (a game file), looping for ever from its restart
// position; whatever played before stops. The menus and each level change the
// track this way. False, and silence, when the mixer is closed or the file is
// missing, too large or no module libxmp can play: a damaged file never plays.
bool PlayMusic(const char* path);
// Fades the music out within a few milliseconds and lets the module go: the end
// of a level and of a game are heard alone.
void StopMusic();
// The music's loudness in percent of the module's mastered level (0..100): the
// player's volume and the game's softening (menus, pause) in one number. The
// mixer glides to a new value over a few tens of milliseconds, so no change clicks.
void SetMusicVolume(int percent);

}  // namespace platform
