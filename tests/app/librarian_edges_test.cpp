// Edge cases of the librarian, end to end on the scripted screen with the simulated unit.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/app/librarian_run.h"
#include "tests/app/sent_messages.h"
#include "tests/support/file_text.h"
#include "tests/support/special_files.h"

namespace {

using namespace app_test;
using test_support::FileText;
namespace fs = std::filesystem;

constexpr BYTE kRename = 0x2D;
constexpr BYTE kCabList = 0x12;
constexpr BYTE kCabFile = 0x7A;
constexpr BYTE kCabFileData = 0x7B;

// This is the About window's section as it appears in settings.ini, with CRLF line ends. It seeds
// a run and is then searched for unchanged in the saved file, so spacing and line ends must match
// exactly what the program writes.
const std::string kAboutPlace = "[AboutWindow]\r\nMaximize=No\r\nMinimize=No\r\nXPos=70\r\nYPos=80\r\n";

// Counts the rows of a list control in one dump of the main window; a list name that is missing
// from the dump yields an empty lookup rather than a row count.
std::size_t Rows(const Json& dumpedMain, const char* list) { return dumpedMain[list]["rows"].items.size(); }

// Dump 0 is the main window on start, and dump 1 is taken after About opened. The settings file is
// written from defaults by the close, so every key checked below comes from the program, not from
// the test.
TEST(LibrarianStart, FirstRunInAnEmptyFolderStartsFromZeroAndSavesEverything) {
  const LibrarianRun run = RunLibrarian("dump\npress ABOUTBUTTON\ndump\nclose\n");
  ASSERT_EQ(run.status, 0) << run.Error();
  EXPECT_EQ(run.Main(0)["GLO:USERCABOFFSET"]["value"].text, "0");
  EXPECT_EQ(run.Main(0)["GLO:SAFETYMODE"]["value"].text, "1") << "a first run asks before it overwrites";
  EXPECT_EQ(run.dumps.at(1)["About Boxwright"]["STRING1"]["text"].text, "Boxwright v1.01");
  const std::string settings = FileText(run.folder + "/settings.ini");
  for (const char* line : {"[Preserved]", "GLO:MIDIInDevice=0", "GLO:MIDIOutDevice=0", "GLO:SafetyMode=1",
                           "GLO:UserCabOffset=0", "[Main]", "[AboutWindow]", "Maximize=No"})
    EXPECT_NE(settings.find(line), std::string::npos) << line << " in\n" << settings;
  EXPECT_EQ(settings.find("[RenameCab]"), std::string::npos) << "a window never opened keeps no place";
  EXPECT_TRUE(run.sent.empty()) << "nothing is opened before Connect";
}

// The stored input device 300 is expected to be saved back as 44, while the stored output 1 and
// offset 131 survive. Only the About section is seeded, so its place must come back byte for byte.
TEST(LibrarianStart, StoredValuesAndPlaceComeBackAndAreSavedAgain) {
  const LibrarianRun run = RunLibrarian(
      "dump\npress ABOUTBUTTON\npress OKBUTTON\n",
      {{"settings.ini", "[Preserved]\r\nGLO:MIDIInDevice=300\r\nGLO:MIDIOutDevice=1\r\nGLO:SafetyMode=1\r\n"
                        "GLO:UserCabOffset=131\r\n" + kAboutPlace}});
  ASSERT_EQ(run.status, 0) << run.Error();
  EXPECT_EQ(run.Main(0)["GLO:USERCABOFFSET"]["value"].text, "131");
  EXPECT_EQ(run.Main(0)["GLO:SAFETYMODE"]["value"].text, "1");
  EXPECT_EQ(run.Main(0)["OUTDEVICELIST"]["selected"].number, 1) << "the stored output is chosen again";
  EXPECT_EQ(run.Main(0)["CONNECTBUTTON"]["text"].text, "Connect");
  const std::string settings = FileText(run.folder + "/settings.ini");
  for (const std::string& kept :
       {kAboutPlace, std::string("GLO:MIDIInDevice=44"), std::string("GLO:UserCabOffset=131")})
    EXPECT_NE(settings.find(kept), std::string::npos) << kept << " in\n" << settings;
  EXPECT_TRUE(run.sent.empty());
}

// Each case either makes the existing file unwritable or fills it past the size limit. The user
// changes the offset, which triggers a save, and the file's content must then equal what was
// seeded.
TEST(LibrarianStart, SettingsThatCannotBeSavedAreSaidAndTheFileIsLeftAlone) {
  namespace fs = std::filesystem;
  const std::string stored = "[Preserved]\r\nGLO:UserCabOffset=131\r\n";
  // 2 << 20 is 2,097,152 semicolons, about 2 MiB, which is well past the 1 MiB limit named in the
  // expected reason.
  const std::string huge = stored + std::string(2 << 20, ';');
  struct {
    const char* what;
    std::string settings;
    std::function<void(const fs::path&)> prepare;
    std::string reason;
  } cases[] = {
      {"read-only", stored, [](const fs::path& dir) { fs::permissions(dir / "settings.ini", fs::perms::owner_read); },
       "It is read-only, so it was left as it is."},
      {"too large", huge, {}, "It is larger than 1 MiB, too large to be a settings file."},
  };
  for (const auto& c : cases) {
    const LibrarianRun run = RunLibrarian("set GLO:USERCABOFFSET \"7\"\nanswer message \"OK\"\n",
                                          {{"settings.ini", c.settings}}, c.prepare);
    ASSERT_EQ(run.status, 0) << c.what << ": " << run.Error();
    const auto messages = run.Lines("message");
    // A single setting change may cause several save attempts; the message must still appear
    // exactly once per run.
    ASSERT_EQ(messages.size(), 1u) << c.what << ": said once, however many writes failed";
    EXPECT_EQ(messages[0]["text"].text,
              "The settings could not be saved to " + run.folder + "/settings.ini:\r\n" + c.reason);
    EXPECT_EQ(messages[0]["caption"].text, "Save Settings");
    // Gives the owner back every permission on the file, which the read-only case removed, before
    // its content is compared.
    fs::permissions(run.folder + "/settings.ini", fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(FileText(run.folder + "/settings.ini"), c.settings) << c.what << ": left as it was";
  }
}

// An offset stored beyond what its three-digit box shows is held at the box's end when read,
// so Connect, which takes the screen's values, keeps it rather than turning it into 0.
TEST(LibrarianStart, AStoredOffsetBeyondTheBoxIsHeldAtItsEnd) {
  // The lowest int, -2147483648, must show as 0, the low end of the box. The second run stores
  // 5000, which shows as 999 and is written back as 999, so a later save does not carry the
  // out-of-range value.
  const LibrarianRun run = RunLibrarian(
      "select INDEVICELIST " + SimulatorRow() + "\nselect OUTDEVICELIST " + SimulatorRow() +
          "\npress CONNECTBUTTON\nwait 3\ndump\n",
      {{"settings.ini", "[Preserved]\r\nGLO:UserCabOffset=-2147483648\r\n"}});
  ASSERT_EQ(run.status, 0) << run.Error();
  EXPECT_EQ(run.Main(0)["GLO:USERCABOFFSET"]["value"].text, "0");
  EXPECT_EQ(RowCells(run.Main(0)["ALLCABLIST"], 230)[1], "") << "no user cab while the offset is not known";
  const LibrarianRun high = RunLibrarian("press CONNECTBUTTON\nwait 1\ndump\n",
                                         {{"settings.ini", "[Preserved]\r\nGLO:UserCabOffset=5000\r\n"}});
  ASSERT_EQ(high.status, 0) << high.Error();
  EXPECT_EQ(high.Main(0)["GLO:USERCABOFFSET"]["value"].text, "999");
  EXPECT_NE(FileText(high.folder + "/settings.ini").find("GLO:UserCabOffset=999\r\n"), std::string::npos);
}

// Seven dumps follow one script. In order: Refresh with nothing open, Connect with only the input
// chosen, Connect with both sides chosen, Disconnect followed by Refresh, reconnect, a cab with a
// second side, and a block cab.
TEST(LibrarianConnection, OpensBothSidesBeforeItConnectsAndRefreshesOnlyWhenConnected) {
  const std::string row = SimulatorRow();
  const LibrarianRun run = RunLibrarian(
      "press REFRESHBUTTON\nwait 2\ndump\n"                                                   // 0: nothing open
      "select INDEVICELIST " + row + "\npress CONNECTBUTTON\nwait 2\ndump\n"                 // 1: input only
      "select OUTDEVICELIST " + row + "\npress CONNECTBUTTON\nwait 3\ndump\n"                // 2: both
      "press CONNECTBUTTON\nwait 1\npress REFRESHBUTTON\nwait 2\ndump\n"                     // 3: disconnected
      "press CONNECTBUTTON\nwait 3\ndump\n"                                                   // 4: again
      "select ALLCABLIST 150\nselect CAB:SIDE 2\nwait 1\ndump\n"                              // 5: two replies
      "select CAB:NUMBER 2\nwait 1\ndump\n");                                                 // 6: block Cab 2
  ASSERT_EQ(run.status, 0) << run.Error();
  ASSERT_EQ(run.dumps.size(), 7u);
  EXPECT_EQ(Rows(run.Main(0), "ALLCABLIST"), 0u) << "Refresh with no output open does nothing";
  EXPECT_EQ(run.Main(1)["CONNECTBUTTON"]["text"].text, "Connect") << "one side open is not connected";
  EXPECT_EQ(Rows(run.Main(1), "ALLCABLIST"), 0u);
  EXPECT_EQ(run.Main(2)["CONNECTBUTTON"]["text"].text, "Disconnect") << "the next press opens the other side";
  EXPECT_EQ(Rows(run.Main(2), "ALLCABLIST"), 230u);
  EXPECT_EQ(run.Main(3)["CONNECTBUTTON"]["text"].text, "Connect");
  EXPECT_EQ(Rows(run.Main(3), "ALLCABLIST"), 230u) << "the list stays as it was";
  EXPECT_EQ(run.Main(4)["CONNECTBUTTON"]["text"].text, "Disconnect");
  EXPECT_EQ(Rows(run.Main(4), "ALLCABLIST"), 230u);
  // Only the two connects that open both sides (dumps 2 and 4) ask for the cab list. The Refresh
  // in step 0 has no output, and the one in step 3 has no connection, so neither adds a request.
  EXPECT_EQ(run.CountSent(kCabList), 2u);

  // Two replies between ticks: counted first, then applied in order, so the later one (the
  // right side's cab, not cab 150) decides the highlight.
  EXPECT_EQ(run.Main(5)["LOC:MIDIPACKETCOUNT"]["value"].text, "2");
  EXPECT_NE(run.Main(5)["ALLCABLIST"]["selected"].number, 150);
  EXPECT_TRUE(run.Sent("F0 00 01 74 03 02 6C 00 02 00 00 00 00 00 6A F7"));
  EXPECT_TRUE(run.Main(6)["CAB:SIDE"]["hidden"].boolean) << "block Cab 2 starts one-sided";
  EXPECT_EQ(run.Main(6)["CAB:SIDE"]["value"].text, "0");
  EXPECT_TRUE(run.Sent("F0 00 01 74 03 02 6D 00 0C 00 00 00 00 00 65 F7"));
}

// A double Refresh and a Disconnect followed by Connect could both append a second copy of the
// list. Checking that row n's first cell is n for all 230 rows rules out duplicates and gaps.
TEST(LibrarianConnection, RefreshPressedTwiceOrReconnectingListsEachCabOnce) {
  const LibrarianRun run = RunLibrarian(ConnectScript() +
                                        "press REFRESHBUTTON\npress REFRESHBUTTON\nwait 3\ndump\n"
                                        "press CONNECTBUTTON\npress CONNECTBUTTON\nwait 3\ndump\n");
  ASSERT_EQ(run.status, 0) << run.Error();
  ASSERT_EQ(run.dumps.size(), 2u);
  for (std::size_t dump = 0; dump < 2; ++dump) {
    const Json& list = run.Main(dump)["ALLCABLIST"];
    ASSERT_EQ(Rows(run.Main(dump), "ALLCABLIST"), 230u) << "dump " << dump;
    for (std::size_t row = 1; row <= 230; ++row) EXPECT_EQ(RowCells(list, row).at(0), std::to_string(row));
  }
  // The two Refresh presses and the reconnect each ask again, on top of the request made when the
  // script connects. The check is a lower bound because that starting connection comes from
  // ConnectScript.
  EXPECT_GE(run.CountSent(kCabList), 4u) << "every press asked the unit again";
}

// Files that begin like a cab file but are not one are refused before the safety question.
std::vector<std::pair<std::string, std::string>> LookAlikeCabFiles() {
  // Every look-alike is built from the real sample, so each one differs from a valid cab in a
  // single way.
  const std::string sample = FileText(BOXWRIGHT_SAMPLE_CAB);
  std::string badChecksum = sample;
  // XOR with 0x01 always changes the byte, whatever its value, and keeps the file's length and
  // structure. Only the checksum check can catch it.
  badChecksum[11 + 170 * 3 + 40] ^= 0x01;  // a chunk byte of the fourth data message
  std::string rename = BytesFromHex("F0 00 01 74 03 2D 00 61 62 63");
  // Appended after the whole sample, this makes the file a complete cab followed by one extra
  // message, which must be refused too.
  rename += std::string(29, '\0') + BytesFromHex("4B F7");
  const std::vector<std::string> messages = SplitMessages(sample);
  // Every message of the sample is kept, with one extra message slipped in after the first one.
  // Only the sequence is wrong.
  std::string foreign = messages.front() + BytesFromHex("F0 00 01 74 03 77 00 02 F7");
  for (std::size_t i = 1; i < messages.size(); ++i) foreign += messages[i];
  return {{"half.syx", sample.substr(0, sample.size() / 2)},
          {"checksum.syx", badChecksum},
          {"renames.syx", sample + rename},
          {"foreign.syx", foreign}};
}

// Message indexes follow the script order. Index 0 is good.syx dropped while a factory row is
// current. Indexes 1–4 are list, short, missing and empty. Index 5 is slot.syx with its fixed
// slot. Index 6 is the confirmation answered No. From index 7 come the look-alikes, dropped after
// safety mode is switched off. The last drop of good.syx is sent without a question.
TEST(LibrarianUpload, RefusalsAndConfirmations) {
  std::vector<std::pair<std::string, std::string>> files = {
      {"good.syx", CabFileBytes(0x7F, "Dropped")},
      {"list.syx", BytesFromHex("F0 00 01 74 03 12 7F 7F 14 F7")},
      {"short.syx", BytesFromHex("F0 00 01 74 03 7A 7F")},
      {"empty.syx", ""},
      {"slot.syx", CabFileBytes(0x05, "Fixed")}};
  const auto lookAlikes = LookAlikeCabFiles();
  files.insert(files.end(), lookAlikes.begin(), lookAlikes.end());

  // No row has been selected yet when good.syx is dropped, so the current cab is a factory one.
  // Selecting row 135 afterwards makes every later drop target a user slot.
  std::string script = ConnectScript() + "answer message \"OK\"\ndrop SHEET1 \"good.syx\"\n"  // a factory cab
                                         "select ALLCABLIST 135\n";
  for (const char* file : {"list.syx", "short.syx", "missing.syx", "empty.syx", "slot.syx"})
    script += "answer message \"OK\"\ndrop SHEET1 \"" + std::string(file) + "\"\n";
  // With safety mode still on, the question is answered No, so nothing is sent. The press then
  // switches safety mode off, which is why the look-alikes are refused with no question before
  // them.
  script += "answer message \"No\"\ndrop SHEET1 \"good.syx\"\nwait 2\n"
            "press GLO:SAFETYMODE\n";
  for (const auto& [name, bytes] : lookAlikes) script += "answer message \"OK\"\ndrop SHEET1 \"" + name + "\"\n";
  script += "drop SHEET1 \"good.syx\"\nwait 3\ndump\n";
  const LibrarianRun run = RunLibrarian(script, files);
  ASSERT_EQ(run.status, 0) << run.Error();
  const auto messages = run.Lines("message");
  ASSERT_EQ(messages.size(), 7u + lookAlikes.size());
  EXPECT_EQ(messages[0]["text"].text, "You cannot upload a cab into Factory slot!  Only into a user slot");
  for (int i : {1, 2, 3, 4}) EXPECT_EQ(messages[i]["text"].text, "Invalid CAB File Detected!");
  EXPECT_EQ(messages[5]["text"].text,
            "This cab file has a hard coded cabinet slot.  Cannot upload to currently selected slot.  Sorry!");
  for (int i : {0, 1, 2, 3, 4, 5}) EXPECT_EQ(messages[i]["caption"].text, "Error Uploading Cab");
  EXPECT_EQ(messages[6]["caption"].text, "Cab Upload Confirmation");
  EXPECT_EQ(messages[6]["buttons"].items.size(), 2u);
  EXPECT_EQ(messages[6]["answer"].text, "No");
  for (std::size_t i = 0; i < lookAlikes.size(); ++i) {
    EXPECT_EQ(messages[7 + i]["text"].text, "Invalid CAB File Detected!") << lookAlikes[i].first;
    EXPECT_EQ(messages[7 + i]["caption"].text, "Error Uploading Cab") << lookAlikes[i].first;
  }
  // All 64 data messages belong to that single upload; any data from a refused file would raise
  // the count.
  EXPECT_EQ(run.CountSent(kCabFile), 1u) << "only the upload without safety mode is sent";
  EXPECT_EQ(run.CountSent(kCabFileData), 64u) << "and nothing of the refused files";
  EXPECT_EQ(run.CountSent(kRename), 0u);
  EXPECT_TRUE(run.SentWhole(CabFileBytes(0x7F, "Dropped")));
  // One request comes from the connection and one from the upload's own refresh. The answer No
  // adds none.
  EXPECT_EQ(run.CountSent(kCabList), 2u) << "No refreshes nothing; the upload refreshes once";
  EXPECT_EQ(RowCells(run.Main(0)["ALLCABLIST"], 135)[2], "Dropped");
}

// What the user drops or picks that is not a cab or favourites file is refused at once with
// a message and the script goes on: nothing waits on a pipe, reads a device or a huge file,
// nothing is sent, and the favourites stay.
TEST(LibrarianUpload, WhatIsNotACabFileIsRefusedAtOnceAndNothingIsSent) {
  // The four special files must be named in their message. The two oversized files only get the
  // generic invalid-cab text.
  const struct {
    const char* file;
    const char* text;  // "" for "Invalid CAB File Detected!"
  } drops[] = {
      {"fifo.syx", "It is a named pipe, not a file."}, {"zero.syx", "It is a device, not a file."},
      {"folder.syx", "It is a folder, not a file."},   {"socket.syx", "It is a socket, not a file."},
      {"60mb.syx", ""},                                {"2gib.syx", ""},
  };
  // Row 3 is added to the favourites first, so the final dump can show that failed favourites
  // loads did not clear them.
  std::string script = ConnectScript() + "answer popup \"Add To Favourites\"\nrightclick ALLCABLIST 3\n"
                                         "select ALLCABLIST 135\n";
  for (const auto& d : drops) script += "answer message \"OK\"\ndrop SHEET1 \"" + std::string(d.file) + "\"\n";
  script += "select SHEET1 2\n";
  // Only the pipe, the device and the socket are offered to the favourites loader. Their messages
  // follow the six drop messages, making nine in all.
  for (const char* file : {"fifo.syx", "zero.syx", "socket.syx"}) {
    script += "answer popup \"Load Favourites From File...\"\nanswer open \"" + std::string(file) +
              "\"\nanswer message \"OK\"\nrightclick FAVCABLIST 0\n";
  }
  script += "wait 2\ndump\n";
  const LibrarianRun run = RunLibrarian(script, {}, [](const fs::path& dir) {
    test_support::MakeFifo(dir / "fifo.syx");
    fs::create_symlink("/dev/zero", dir / "zero.syx");
    fs::create_directory(dir / "folder.syx");
    test_support::MakeSocket(dir / "socket.syx");
    const std::string cab = CabFileBytes(0x7F, "Huge");
    // Both files begin with a real cab's bytes, so only their sizes, 60,000,000 bytes and 2^31−1
    // bytes, can be the reason they are refused.
    test_support::MakeSparseFile(dir / "60mb.syx", cab, 60u * 1000 * 1000);
    test_support::MakeSparseFile(dir / "2gib.syx", cab, (std::uintmax_t{1} << 31) - 1);
  });
  ASSERT_EQ(run.status, 0) << run.Error();
  const auto messages = run.Lines("message");
  ASSERT_EQ(messages.size(), 9u);
  for (std::size_t i = 0; i < std::size(drops); ++i) {
    const std::string expected = *drops[i].text ? "Cannot upload " + std::string(drops[i].file) + ": " + drops[i].text
                                                : "Invalid CAB File Detected!";
    EXPECT_EQ(messages[i]["text"].text, expected);
    EXPECT_EQ(messages[i]["caption"].text, "Error Uploading Cab");
  }
  // This maps drops to favourites messages through 6 + min(i, 2). Drop 0 (fifo) goes to message 6,
  // drop 1 (zero) to 7, and drop 3 (socket) to 8.
  for (std::size_t i : {0, 1, 3}) {
    EXPECT_EQ(messages[6 + std::min<std::size_t>(i, 2)]["text"].text,
              "The favourites could not be loaded from " + std::string(drops[i].file) + ": " + drops[i].text);
  }
  EXPECT_EQ(run.CountSent(kCabFile), 0u);
  EXPECT_EQ(Rows(run.Main(0), "FAVCABLIST"), 1u) << "the favourite added before stays";
}

// The safety switch of a first run is on, so a drop asks before it overwrites a slot; a
// switch the user turned off stays off from one run to the next.
TEST(LibrarianUpload, FirstRunAsksAndAStoredSwitchStandsAsStored) {
  // Each case names the stored switch line, the value the box must show, how many confirmations
  // appear, and how many uploads are sent when the answer is No.
  struct {
    const char* stored;  // the switch's line in "settings.ini", "" for a first run
    const char* shown;
    std::size_t questions;
    std::size_t uploads;
  } cases[] = {{"", "1", 1, 0}, {"GLO:SafetyMode=0\r\n", "0", 0, 1}, {"GLO:SafetyMode=1\r\n", "1", 1, 0}};
  for (const auto& c : cases) {
    std::vector<std::pair<std::string, std::string>> files = {{"good.syx", CabFileBytes(0x7F, "Dropped")}};
    // For a first run no settings file is written at all, rather than an empty [Preserved]
    // section.
    if (*c.stored) files.emplace_back("settings.ini", std::string("[Preserved]\r\n") + c.stored);
    const LibrarianRun run =
        RunLibrarian(ConnectScript() + "dump\nselect ALLCABLIST 135\nanswer message \"No\"\ndrop SHEET1 \"good.syx\"\n"
                                       "wait 3\n", files);
    ASSERT_EQ(run.status, 0) << run.Error();
    EXPECT_EQ(run.Main(0)["GLO:SAFETYMODE"]["value"].text, c.shown) << c.stored;
    const auto messages = run.Lines("message");
    ASSERT_EQ(messages.size(), c.questions) << c.stored;
    for (const Json& message : messages) EXPECT_EQ(message["caption"].text, "Cab Upload Confirmation");
    EXPECT_EQ(run.CountSent(0x7A), c.uploads) << c.stored;
    // The saved line must equal the shown value, so a first run writes 1 and a stored switch is
    // written back unchanged.
    const std::string saved = std::string("GLO:SafetyMode=") + c.shown + "\r\n";
    EXPECT_NE(FileText(run.folder + "/settings.ini").find(saved), std::string::npos) << c.stored;
  }
}

// The highlighted cab and the cab the unit has selected can differ (a cab highlighted for its
// menu, a favourite chosen); a cab file names no slot and goes where the unit's selection is.
// However the row became current, the slot overwritten is the slot the question names.
TEST(LibrarianUpload, TheSlotOverwrittenIsTheSlotNamed) {
  // User slot n is row 130 + n, so row 221 is user cab 91 and row 225 is user cab 95. The expected
  // slot follows the last row made current, and the Refresh case falls back to the unit's
  // selection, 91.
  const std::string kSafetyOff = "[Preserved]\r\nGLO:SafetyMode=0\r\n";
  struct {
    const char* name;
    std::string steps;  // after the unit selected user cab 91 (cab 221) by a left click
    const char* settings;
    int overwritten;  // the user slot that takes the file
  } cases[] = {
      {"a cab highlighted for its menu, the menu dismissed",
       "answer cancel\nrightclick ALLCABLIST 225\n", "", 95},
      {"the same with safety mode off", "answer cancel\nrightclick ALLCABLIST 225\n", kSafetyOff.c_str(), 95},
      {"a cab whose menu added it to the favourites",
       "answer popup \"Add To Favourites\"\nrightclick ALLCABLIST 226\n", "", 96},
      {"a favourite chosen",
       "answer popup \"Add To Favourites\"\nrightclick ALLCABLIST 225\nselect ALLCABLIST 221\nwait 1\n"
       "select SHEET1 2\nselect FAVCABLIST 1\nwait 1\n",
       "", 95},
      {"a favourite highlighted for its menu, with safety mode off",
       "answer popup \"Add To Favourites\"\nrightclick ALLCABLIST 227\nselect SHEET1 2\n"
       "answer cancel\nrightclick FAVCABLIST 1\n",
       kSafetyOff.c_str(), 97},
      {"a Refresh after a cab highlighted for its menu",
       "answer cancel\nrightclick ALLCABLIST 225\npress REFRESHBUTTON\nwait 3\n", "", 91},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<std::string, std::string>> files = {{"new.syx", CabFileBytes(0x7F, "Dropped")}};
    if (*c.settings) files.emplace_back("settings.ini", c.settings);
    // Without a settings file the run is a first run with safety on, so the question appears and
    // is answered Yes. With kSafetyOff the drop goes through without a message.
    const bool asks = *c.settings == 0;
    const LibrarianRun run = RunLibrarian(ConnectScript() + "select ALLCABLIST 221\nwait 1\n" + c.steps +
                                              (asks ? "answer message \"Yes\"\n" : "") +
                                              "drop SHEET1 \"new.syx\"\nwait 3\ndump\n",
                                          files);
    ASSERT_EQ(run.status, 0) << run.Error();
    const auto messages = run.Lines("message");
    ASSERT_EQ(messages.size(), asks ? 1u : 0u);
    if (asks) {
      const std::string& question = messages[0]["text"].text;
      EXPECT_NE(question.find("in slot " + std::to_string(c.overwritten) + " with"), std::string::npos) << question;
    }
    const Json& list = run.Main(0)["ALLCABLIST"];
    // Only user slots 91 to 97 are checked. Exactly the named one must hold the dropped cab, and
    // every other slot in that range must still be Empty.
    for (int slot = 91; slot <= 97; ++slot)
      EXPECT_EQ(RowCells(list, 130 + slot)[2], slot == c.overwritten ? "Dropped" : "Empty") << "user slot " << slot;
  }
}

// Dumps 0 and 1 follow the empty and blank names, dump 2 is taken before OK, and dump 3 after the
// rename is sent. The last rightclick targets a slot the rename message cannot address, which the
// offset of 1 produces.
TEST(LibrarianRename, CancelEmptyOrBlankNameCleanedNameAndSlotsBeyondTheMessage) {
  const std::string place =
      "[RenameCab]\r\nMaximize=No\r\nMinimize=No\r\nXPos=40\r\nYPos=50\r\n";
  const LibrarianRun run = RunLibrarian(
      ConnectScript() + "answer popup \"Rename Cabinet\"\nrightclick ALLCABLIST 131\npress CANCELBUTTON\n"
      "answer popup \"Rename Cabinet\"\nrightclick ALLCABLIST 131\nset GLO:CABNAME \"\"\npress OKBUTTON\ndump\n"
      "set GLO:CABNAME \"   \"\npress OKBUTTON\ndump\n"
      "set GLO:CABNAME \"caf\xC3\xA9 Tone\tABCDEFGHIJKLMNOPQRSTUVWXYZ\"\ndump\npress OKBUTTON\nwait 3\ndump\n"
      // with offset 1, cab 200 is user cab 200
      "set GLO:USERCABOFFSET \"1\"\npress REFRESHBUTTON\nwait 3\n"
      "answer popup \"Rename Cabinet\"\nanswer message \"OK\"\nrightclick ALLCABLIST 200\n",
      {{"settings.ini", place}});
  ASSERT_EQ(run.status, 0) << run.Error();
  EXPECT_EQ(run.Lines("beep").size(), 3u) << "the empty name, the blank one, then the characters the entry does not take";
  ASSERT_EQ(run.dumps.size(), 4u);
  for (int i : {0, 1}) EXPECT_TRUE(run.dumps[i].Has("Rename Cab")) << "the window stays open, dump " << i;
  // What no message can carry is left out as it is typed; the entry then holds 31 characters.
  const std::string kept = "caf ToneABCDEFGHIJKLMNOPQRSTUVW";
  EXPECT_EQ(run.dumps[2]["Rename Cab"]["GLO:CABNAME"]["value"].text, kept);
  EXPECT_EQ(RowCells(run.Main(3)["ALLCABLIST"], 131)[2], kept);
  EXPECT_EQ(run.CountSent(kRename), 1u) << "Cancel and the refused slot send nothing";
  const auto messages = run.Lines("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0]["text"].text.find("User cab 200"), std::string::npos);
  // The seeded RenameCab place must be saved unchanged after the window opened several times.
  EXPECT_NE(FileText(run.folder + "/settings.ini").find(place), std::string::npos) << "reopened where it was";
}

}  // namespace
