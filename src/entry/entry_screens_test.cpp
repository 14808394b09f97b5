/*
 * Plays whole sessions of the program from queued keys, then inspects the page, the stop line, the
 * circuit values and the files left behind. The circuit lives in two places: app.values, which the
 * form fills, and app.parameters, the file's slots. A save copies the values into slots 1 to 13
 * and a load copies them back, while slots 14 and 15 exist only as parameters; several tests turn
 * on that difference. Tests that need their own file system build a second platform and
 * application, and the last one goes through the script runner on the real disk.
 */
#include "entry/entry_screens.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "application/application.h"
#include "entry/circuit_file.h"
#include "program/run_program.h"
#include "testing/memory_file_system.h"
#include "testing/run_script.h"
#include "testing/scratch_directory.h"
#include "testing/test_platform.h"

namespace sarvelina {
namespace {

// formatNumber puts a space before a number that is not negative and drops the zero before the
// point, so 0.7 stands as " .7 ,". A minus takes the place of that space, as in "-2.5 ,".
constexpr std::string_view kDefaultFile =
    " 50000 , 5000 , 5000 , 300 , 5000 , 12 , .025 , .7 , 200 , 47 , 47 , 600 , 100 , 0 , 0 ,";
const std::string kQuestion = "Toda la informaci\xA2n es correcta?(S/N)";
// Ten answers for the form, in the order asked (R1 R2 RC RE RL HFE VCC VS C1 C2).
const std::string kTenAnswers = "1000\r2000\r3000\r400\r4700\r150\r9\r25\r10\r22\r";

// The whole program on the test platform, with files kept in memory.
class EntryTest : public ::testing::Test {
 protected:
  // The keys are queued before the program starts, so they must hold the whole session. The result
  // is 3 when the program wants a key and none is left, and 0 when it ends by itself.
  int run(std::string_view keys) {
    test_.type(keys);
    return runProgram(app_);
  }
  std::string row(int number) const { return pageRow(app_.terminal.canvas, number); }
  // The text that starts at a column of a row.
  std::string at(int number, int column, std::size_t length) const {
    const std::string text = row(number);
    const std::size_t from = static_cast<std::size_t>(column - 1);
    // A column beyond the row's text gives an empty string, where substr would throw.
    return from < text.size() ? text.substr(from, length) : std::string();
  }
  // Cuts a saved file after its commas, so " 1 , 2 ," gives " 1 ," and " 2 ,"; slot n is at index
  // n - 1. The text must end in a comma, as a saved circuit does.
  std::vector<std::string> fieldsOf(const std::string& name) const {
    std::vector<std::string> fields;
    const std::string& text = files_.files.at(name);
    for (std::size_t from = 0; from < text.size();) {
      const std::size_t comma = text.find(',', from);
      fields.push_back(text.substr(from, comma + 1 - from));
      from = comma + 1;
    }
    return fields;
  }

  // The order matters: members are built as declared, the platform needs the files and the
  // application needs the platform.
  MemoryFileSystem files_;
  TestPlatform test_{files_};
  Application app_{test_.platform()};
};

TEST_F(EntryTest, TenValuesAndYesShowTheNewCircuit) {
  EXPECT_EQ(run("6" + kTenAnswers + "S"), 3);  // back in the key loop, out of keys
  const CircuitValues& v = app_.values;
  EXPECT_EQ((std::vector<float>{v.R1, v.R2, v.RC, v.RE, v.RL, v.HFE, v.VCC, v.VS, v.C1, v.C2}),
            (std::vector<float>{1000, 2000, 3000, 400, 4700, 150, 9, 25, 10, 22}));
  EXPECT_EQ(v.VBE, 0.7f);
  EXPECT_EQ(v.ExtraValue1, 600);
  // The file's slots learn of the new values only when a save comes.
  EXPECT_EQ(app_.parameters[1], 50000);

  EXPECT_EQ(at(8, 22, 9), "R1: 1000 ");
  EXPECT_EQ(at(8, 40, 9), "RC: 3000 ");
  EXPECT_EQ(at(20, 22, 9), "R2: 2000 ");
  EXPECT_EQ(at(20, 40, 8), "RE: 400 ");
  EXPECT_EQ(at(20, 49, 9), "RL: 4700 ");
  EXPECT_EQ(at(12, 28, 9), "HFE: 150 ");
  EXPECT_EQ(at(14, 69, 7), "VCC: 9");  // the row ends there
  EXPECT_EQ(at(19, 5, 7), "VS: 25 ");
  EXPECT_EQ(at(13, 10, 7), "C1: 10 ");
  EXPECT_EQ(at(12, 44, 7), "C2: 22 ");
  EXPECT_EQ(app_.terminal.stopLine, 10);
}

TEST_F(EntryTest, ThePromptsStandOnTheirRowsAndTheQuestionWaits) {
  test_.type("6" + kTenAnswers);
  // The literal is split because a hex escape takes in the hex digits that follow it: "\x1b5"
  // would be one character, not Escape and a 5.
  test_.type(
      "Y\r \x1b"
      "5");
  test_.typeExtended(72);  // Up
  EXPECT_EQ(runProgram(app_), 3);
  const char* prompts[] = {"Ingrese el valor de R1 en Ohms? 1000", "Ingrese el valor de R2 en Ohms? 2000",
                           "Ingrese el valor de RC en Ohms? 3000", "Ingrese el valor de RE en Ohms? 400",
                           "Ingrese el valor de RL en Ohms? 4700", "Ingrese el valor de HFE? 150",
                           "Ingrese el valor de VCC en V? 9",      "Ingrese el valor de VS en mV? 25",
                           "Ingrese el valor de C1 en uf? 10",     "Ingrese el valor de C2 en uf? 22"};
  for (int i = 0; i < 10; ++i) {
    const std::string prompt = prompts[i];
    EXPECT_EQ(at(3 + 2 * i, 15, prompt.size()), prompt);
  }
  // None of the keys answered: the question stays, the cursor under it.
  EXPECT_EQ(at(23, 15, kQuestion.size()), kQuestion);
  EXPECT_EQ(app_.terminal.canvas.cursor().row, 24);
  EXPECT_EQ(app_.terminal.canvas.cursor().column, 1);
  EXPECT_EQ(app_.terminal.stopLine, 20);
  // The keys were read and ignored, not left in the queue.
  EXPECT_EQ(test_.keysWaiting(), 0u);
  // Blue text on the grey panel, the shadow at the right.
  const Canvas& canvas = app_.terminal.canvas;
  EXPECT_EQ(canvas.palette()[0], 7);
  EXPECT_EQ(canvas.pixel(45, 15), 7);
  EXPECT_EQ(canvas.pixel(595, 100), 8);
  EXPECT_EQ(canvas.pixel(5, 5), 1);
}

// inputNumber asks again by itself and returns only with an accepted number. The form therefore
// neither stores anything nor moves the cursor back to column 15 in between.
TEST_F(EntryTest, ARefusedAnswerKeepsTheOldValueAndIsAskedAgainWhereTheCursorStands) {
  EXPECT_EQ(run("6abc\r"), 3);
  EXPECT_EQ(app_.values.R1, 50000);
  EXPECT_EQ(at(3, 15, 35), "Ingrese el valor de R1 en Ohms? abc");
  EXPECT_EQ(at(5, 1, 15), "Redo from start");
  EXPECT_EQ(at(6, 1, 32), "Ingrese el valor de R1 en Ohms? ");
}

TEST_F(EntryTest, ARefusedAnswerThenAGoodOneGoesOnWithTheNextPromptAtItsRow) {
  EXPECT_EQ(run("6abc\r1500\r2500\r"), 3);
  EXPECT_EQ(app_.values.R1, 1500);
  EXPECT_EQ(app_.values.R2, 2500);
  EXPECT_EQ(at(6, 1, 36), "Ingrese el valor de R1 en Ohms? 1500");
  // The next prompt is placed at its own row, over the refusal's text.
  EXPECT_EQ(at(5, 1, 14), "Redo from star");
  // The refusal's fifteenth letter stood in column 15, where this prompt begins, so only its first
  // fourteen are left.
  EXPECT_EQ(at(5, 15, 36), "Ingrese el valor de R2 en Ohms? 2500");
}

TEST_F(EntryTest, NoClearsThePageAndAsksAgainFromTheFirstPrompt) {
  EXPECT_EQ(run("6" + kTenAnswers + "x8N77\r"), 3);
  EXPECT_EQ(app_.values.R1, 77);
  EXPECT_EQ(app_.values.R2, 2000);  // the first pass's values stay until typed again
  EXPECT_EQ(at(3, 15, 34), "Ingrese el valor de R1 en Ohms? 77");
  EXPECT_EQ(at(5, 15, 30), "Ingrese el valor de R2 en Ohms");
  EXPECT_EQ(at(7, 15, 30), std::string(30, '\xDB'));  // bare panel where RC was asked
  EXPECT_NE(at(23, 15, kQuestion.size()), kQuestion);
  EXPECT_EQ(app_.terminal.stopLine, 100);
}

TEST_F(EntryTest, SavingRightAfterStartUpWritesTheDefaultCircuit) {
  EXPECT_EQ(run("8g\rc.txt\r"), 3);
  EXPECT_EQ(files_.files.at("c.txt"), kDefaultFile);
  EXPECT_EQ(files_.openFiles, 0);
  EXPECT_EQ(at(8, 22, 10), "R1: 50000 ");  // back on the complete circuit
  EXPECT_EQ(app_.terminal.stopLine, 10);
}

TEST_F(EntryTest, TheMenuPageAndAnAnswerThatIsNoChoice) {
  EXPECT_EQ(run("8x\r"), 3);
  EXPECT_EQ(row(4), "(G)rabar");
  EXPECT_EQ(row(5), "(C)argar");
  EXPECT_EQ(row(6), "(S)alir");
  // Three blank lines, three choices and two more blank lines bring the first "? " to row 9. The
  // refused x sends the next one to row 10, with no new menu.
  EXPECT_EQ(row(9), "? x");
  EXPECT_EQ(at(10, 1, 2), "? ");
  EXPECT_EQ(app_.terminal.stopLine, 180);
}

TEST_F(EntryTest, OnlyTheThreeLettersAreChoices) {
  // The five answers take rows 9 to 13: x, gg, grabar and an empty one are refused, but " g "
  // counts as g because the spaces around an answer are dropped. The request for a name thus lands
  // on row 14.
  EXPECT_EQ(run("8x\rgg\rgrabar\r\r g \r"), 3);
  EXPECT_EQ(at(14, 1, 33), "Escriba el nombre del archivo: ? ");
  EXPECT_EQ(app_.terminal.stopLine, 181);

  for (const char* leave : {"s", "S"}) {
    TestPlatform test(files_);
    Application app(test.platform());
    test.type(std::string("8") + leave + "\r");
    EXPECT_EQ(runProgram(app), 3);
    EXPECT_EQ(pageRow(app.terminal.canvas, 8).substr(21, 10), "R1: 50000 ") << leave;
    EXPECT_EQ(app.terminal.stopLine, 10);
  }
  EXPECT_TRUE(files_.files.empty());
}

TEST_F(EntryTest, WhatWasTypedComesBackFromTheFileAfterTheDefaults) {
  // Several answers sit at the edges of the number format. 9999999 is the largest whole number
  // written without an exponent. .0000123 is 123 times 10^-7 and stays plain, while 1.5E-07 is 15
  // times 10^-8 and needs the exponent form.
  const std::string answers = "1234567\r.1234567\r-2.5\r1.5E-07\r9999999\r47.25\r0\r.0000123\r3E+10\r-.025\r";
  // The 7 restores the defaults between save and load, so the values checked below can only have
  // come from the file.
  EXPECT_EQ(run("6" + answers + "s" + "8G\rc.txt\r" + "7" + "8C\rc.txt\r"), 3);
  const CircuitValues& v = app_.values;
  EXPECT_EQ((std::vector<float>{v.R1, v.R2, v.RC, v.RE, v.RL, v.HFE, v.VCC, v.VS, v.C1, v.C2}),
            (std::vector<float>{1234567, 0.1234567f, -2.5f, 1.5e-7f, 9999999, 47.25f, 0, 0.0000123f, 3e10f, -0.025f}));
  EXPECT_EQ(fieldsOf("c.txt")[0], " 1234567 ,");
  EXPECT_EQ(fieldsOf("c.txt")[2], "-2.5 ,");  // slot 3 is RC
  EXPECT_EQ(files_.openFiles, 0);
}

// Looks at the page at the moment a loaded file is closed.
class WatchingFileSystem : public FileSystem {
 public:
  explicit WatchingFileSystem(FileSystem& inner) : inner_(inner) {}
  // Must be set before a file is closed. It cannot be a constructor argument, because the
  // application that owns the canvas is built after the file system.
  const Canvas* canvas = nullptr;
  std::vector<std::string> rowsAtClose;

  std::unique_ptr<InputFile> openForReading(const std::string& path) override {
    return std::make_unique<File>(*this, inner_.openForReading(path));
  }
  std::unique_ptr<OutputFile> openForWriting(const std::string& path) override { return inner_.openForWriting(path); }

 private:
  struct File : InputFile {
    File(WatchingFileSystem& watcher, std::unique_ptr<InputFile> file) : owner(watcher), inner(std::move(file)) {}
    // Runs when loadCircuitFile leaves its inner block: the name has been printed by then, and the
    // complete circuit has not yet replaced the page.
    ~File() override {
      for (int r = 1; r <= 8; ++r) owner.rowsAtClose.push_back(pageRow(*owner.canvas, r));
    }
    int readByte() override { return inner->readByte(); }
    WatchingFileSystem& owner;
    std::unique_ptr<InputFile> inner;
  };
  FileSystem& inner_;
};

TEST_F(EntryTest, TheLoadPageAsksForTheNameAndSaysWhatItReads) {
  files_.files["datos.cir"] = kDefaultFile;
  WatchingFileSystem watching(files_);
  TestPlatform test(watching);
  Application app(test.platform());
  watching.canvas = &app.terminal.canvas;
  test.type("8c\r  datos.cir  \r");
  EXPECT_EQ(runProgram(app), 3);
  // Eight rows are added per closed file, so this also shows that just one was opened. Row r is at
  // index r - 1.
  ASSERT_EQ(watching.rowsAtClose.size(), 8u);
  EXPECT_EQ(watching.rowsAtClose[4], "nombre del archivo");
  // The spaces typed before the name stay on the page, but the name used to open the file and
  // shown after "Leyendo: " has lost them.
  EXPECT_EQ(watching.rowsAtClose[5], "?   datos.cir");
  EXPECT_EQ(watching.rowsAtClose[6], "Leyendo: datos.cir");
  EXPECT_EQ(watching.rowsAtClose[3], "");
  EXPECT_EQ(pageRow(app.terminal.canvas, 8).substr(21, 10), "R1: 50000 ");
}

TEST_F(EntryTest, ALoadedFilesOtherNumbersTravelOnToEverySave) {
  // One number per line; the eighth is VBE, the last two have no field.
  files_.files["c.txt"] = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n.25\r\n0.6\r\n9\r\n10\r\n11\r\n12\r\n13\r\n7\r\n8\r\n";
  // Each save depends on the steps before it: a.txt follows the load directly, b.txt follows the
  // load-line screen (4), and d.txt follows the defaults (7).
  EXPECT_EQ(run("8c\rc.txt\r"
                "8g\ra.txt\r"
                "4"
                "8g\rb.txt\r"
                "7"
                "8g\rd.txt\r"),
            3);
  EXPECT_EQ(files_.files.at("a.txt"), " 1 , 2 , 3 , 4 , 5 , 6 , .25 , .6 , 9 , 10 , 11 , 12 , 13 , 7 , 8 ,");
  // The load-line screen computes with 0.7, and the next save shows it.
  EXPECT_EQ(fieldsOf("b.txt")[7], " .7 ,");
  // The defaults leave the two extra numbers alone.
  EXPECT_EQ(files_.files.at("d.txt"),
            " 50000 , 5000 , 5000 , 300 , 5000 , 12 , .025 , .7 , 200 , 47 , 47 , 600 , 100 , 7 , 8 ,");
}

TEST_F(EntryTest, ALoadRightAfterItSetsVbeAndTheExtraValues) {
  files_.files["c.txt"] = " 1 , 2 , 3 , 4 , 5 , 6 , 7 , .6 , 9 , 10 , 11 , 12 , 13 , 14 , 15 ,";
  // The session ends with the load, before a load-line screen could put VBE back to 0.7.
  EXPECT_EQ(run("8c\rc.txt\r"), 3);
  EXPECT_EQ(app_.values.VBE, 0.6f);
  EXPECT_EQ(app_.values.RC, 3);   // slot 3
  EXPECT_EQ(app_.values.VCC, 6);  // slot 6
  EXPECT_EQ(app_.values.ExtraValue1, 12);
  EXPECT_EQ(app_.values.ExtraValue2, 13);
  EXPECT_EQ(app_.parameters[14], 14);
  EXPECT_EQ(app_.parameters[15], 15);
  EXPECT_EQ(at(8, 40, 6), "RC: 3 ");
}

// A stop ends the program through the fatal stop of the file section, with
// the values as they were.
TEST_F(EntryTest, FailedFileStepsStopTheProgramAndChangeNoValue) {
  struct Case {
    const char* what;
    std::string keys;
    std::string fileText;  // the file "c.txt" holds this, if not empty
    std::string message;
  };
  // These stop at different steps: opening the file, running out of numbers, or converting one
  // beyond the Single range (3E+39, where the largest is about 3.4E+38). loadCircuitFile reads
  // into a local array and assigns it only after all fifteen numbers are in, so the two numbers
  // read before the overflow reach neither the slots nor the values.
  const Case cases[] = {
      {"fourteen numbers", "8c\rc.txt\r", " 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 , 10 , 11 , 12 , 13 , 14 ,",
       "Input past end of file"},
      {"a missing file", "8c\rnada.txt\r", "", "File not found"},
      {"an empty name to load", "8c\r\r", "", "Bad file name or number"},
      {"an empty name to save", "8g\r\r", "", "Bad file name or number"},
      {"a number too large", "8c\rc.txt\r", " 1 , 2 , 3E+39 ,", "Overflow"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    if (!c.fileText.empty()) files.files["c.txt"] = c.fileText;
    TestPlatform test(files);
    Application app(test.platform());
    test.type(c.keys);
    test.typeLater("x");  // the key that answers "Hit any key"
    EXPECT_EQ(runProgram(app), 0) << c.what;
    // FileMenu sets 181 once a choice is made. The address is left out of the comparison because
    // it varies with the step that failed.
    EXPECT_NE(test.console.find("\n" + c.message + " in line 181 of module SARVELIN at address "), std::string::npos)
        << c.what << ": " << test.console;
    EXPECT_EQ(app.values.R1, 50000) << c.what;
    EXPECT_EQ(app.values.VBE, 0.7f) << c.what;
    EXPECT_EQ(app.parameters[1], 50000) << c.what;
    EXPECT_EQ(app.parameters[14], 0) << c.what;
    // The error unwinds through the owner of the open file, which closes it.
    EXPECT_EQ(files.openFiles, 0) << c.what;
  }
}

TEST_F(EntryTest, ASaveThatFailsPartWayLeavesTheOldFile) {
  const std::string old = " 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 , 10 , 11 , 12 , 13 , 14 , 15 ,";
  // Says which step fails: writing the text or the commit that ends the save. An empty optional
  // lets that step succeed.
  struct Case {
    std::optional<FileError> writeError;
    std::optional<FileError> commitError;
    std::string message;
  };
  const Case cases[] = {
      {FileError::DiskFull, std::nullopt, "Disk full"},
      {std::nullopt, FileError::NotReady, "Disk not ready"},
      {std::nullopt, FileError::MediaError, "Disk-media error"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    files.files["c.txt"] = old;
    files.writeError = c.writeError;
    // Less than the length of the new circuit's text, so the write error comes with part of it
    // already written.
    files.writeLimit = 40;
    files.commitError = c.commitError;
    TestPlatform test(files);
    Application app(test.platform());
    test.type("6" + kTenAnswers + "S8g\rc.txt\r");
    test.typeLater("x");
    EXPECT_EQ(runProgram(app), 0);
    EXPECT_NE(test.console.find("\n" + c.message + " in line 181 "), std::string::npos) << test.console;
    // The new text may replace the old file only once the commit has succeeded.
    EXPECT_EQ(files.files.at("c.txt"), old);
  }
}

// The whole program through the runner, on the real disk.
TEST(EntryOnDisk, SaveAndLoadThroughTheRunner) {
  const ScratchDirectory dir;
  const std::string file = dir.file("c.txt");
  {
    // Longer than the text to be saved, so a save that overwrote the file without shortening it
    // would leave 9s at the end. The block closes the stream before the program runs.
    std::ofstream longer(file, std::ios::binary);
    longer << std::string(300, '9');
  }
  const ScriptResult saved = runScript("8g{Enter}" + file + "{Enter}9", dir.path());
  EXPECT_EQ(saved.status, 0);
  std::ifstream in(file, std::ios::binary);
  // Braces are needed here: with parentheses the line would declare a function.
  const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(written, kDefaultFile);

  // No file of this name was created. The x answers the stop's wait for a key, and even then the
  // program ends with status 0.
  const ScriptResult missing = runScript("8c{Enter}" + dir.file("nada") + "{Enter}{snap stopped}x", dir.path());
  EXPECT_EQ(missing.status, 0);
  EXPECT_NE(missing.output.find("File not found in line 181 of module SARVELIN at address "), std::string::npos)
      << missing.output;
}

}  // namespace
}  // namespace sarvelina
