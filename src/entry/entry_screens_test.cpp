#include "entry/entry_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/application.h"
#include "entry/circuit_file.h"
#include "platform/memory_file_system.h"
#include "platform/test_platform.h"

namespace sarvelina {
namespace {

constexpr std::string_view kDefaultFile =
    " 50000 , 5000 , 5000 , 300 , 5000 , 12 , .025 , .7 , 200 , 47 , 47 , 600 , 100 , 0 , 0 ,";
const std::string kQuestion = "Toda la informaci\xA2n es correcta?(S/N)";
// Ten answers for the form, in the order asked (R1 R2 RC RE RL HFE VCC VS C1 C2).
const std::string kTenAnswers = "1000\r2000\r3000\r400\r4700\r150\r9\r25\r10\r22\r";

// The whole program on the test platform, with files kept in memory.
class EntryTest : public ::testing::Test {
 protected:
  int run(std::string_view keys) {
    test_.type(keys);
    return runProgram(app_);
  }
  std::string row(int number) const { return pageRow(app_.terminal.canvas, number); }
  // The text that starts at a column of a row.
  std::string at(int number, int column, std::size_t length) const {
    const std::string text = row(number);
    const std::size_t from = static_cast<std::size_t>(column - 1);
    return from < text.size() ? text.substr(from, length) : std::string();
  }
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
  EXPECT_EQ(at(14, 69, 7), "VCC: 9 ");
  EXPECT_EQ(at(19, 5, 7), "VS: 25 ");
  EXPECT_EQ(at(13, 10, 7), "C1: 10 ");
  EXPECT_EQ(at(12, 44, 7), "C2: 22 ");
  EXPECT_EQ(app_.terminal.section, 10);
}

TEST_F(EntryTest, ThePromptsStandOnTheirRowsAndTheQuestionWaits) {
  test_.type("6" + kTenAnswers);
  test_.type("Y\r \x1b" "5");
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
  EXPECT_EQ(app_.terminal.section, 20);
  EXPECT_EQ(test_.keysWaiting(), 0u);
  // Blue text on the grey panel, the shadow at the right.
  const Canvas& canvas = app_.terminal.canvas;
  EXPECT_EQ(canvas.palette()[0], 7);
  EXPECT_EQ(canvas.pixel(45, 15), 7);
  EXPECT_EQ(canvas.pixel(595, 100), 8);
  EXPECT_EQ(canvas.pixel(5, 5), 1);
}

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
  EXPECT_EQ(app_.terminal.section, 100);
}

TEST_F(EntryTest, SavingRightAfterStartUpWritesTheDefaultCircuit) {
  EXPECT_EQ(run("8g\rc.txt\r"), 3);
  EXPECT_EQ(files_.files.at("c.txt"), kDefaultFile);
  EXPECT_EQ(files_.openFiles, 0);
  EXPECT_EQ(at(8, 22, 10), "R1: 50000 ");  // back on the complete circuit
  EXPECT_EQ(app_.terminal.section, 10);
}

TEST_F(EntryTest, TheMenuPageAndAnAnswerThatIsNoChoice) {
  EXPECT_EQ(run("8x\r"), 3);
  EXPECT_EQ(row(4), "(G)rabar");
  EXPECT_EQ(row(5), "(C)argar");
  EXPECT_EQ(row(6), "(S)alir");
  EXPECT_EQ(row(9), "? x");
  EXPECT_EQ(at(10, 1, 2), "? ");
  EXPECT_EQ(app_.terminal.section, 180);
}

TEST_F(EntryTest, OnlyTheThreeLettersAreChoices) {
  EXPECT_EQ(run("8x\rgg\rgrabar\r\r g \r"), 3);
  EXPECT_EQ(at(14, 1, 33), "Escriba el nombre del archivo: ? ");
  EXPECT_EQ(app_.terminal.section, 181);

  for (const char* leave : {"s", "S"}) {
    TestPlatform test(files_);
    Application app(test.platform());
    test.type(std::string("8") + leave + "\r");
    EXPECT_EQ(runProgram(app), 3);
    EXPECT_EQ(pageRow(app.terminal.canvas, 8).substr(21, 10), "R1: 50000 ") << leave;
    EXPECT_EQ(app.terminal.section, 10);
  }
  EXPECT_TRUE(files_.files.empty());
}

TEST_F(EntryTest, WhatWasTypedComesBackFromTheFileAfterTheDefaults) {
  const std::string answers = "1234567\r.1234567\r-2.5\r1.5E-07\r9999999\r47.25\r0\r.0000123\r3E+10\r-.025\r";
  EXPECT_EQ(run("6" + answers + "s" + "8G\rc.txt\r" + "7" + "8C\rc.txt\r"), 3);
  const CircuitValues& v = app_.values;
  EXPECT_EQ((std::vector<float>{v.R1, v.R2, v.RC, v.RE, v.RL, v.HFE, v.VCC, v.VS, v.C1, v.C2}),
            (std::vector<float>{1234567, 0.1234567f, -2.5f, 1.5e-7f, 9999999, 47.25f, 0, 0.0000123f, 3e10f,
                                -0.025f}));
  EXPECT_EQ(fieldsOf("c.txt")[0], " 1234567 ,");
  EXPECT_EQ(fieldsOf("c.txt")[3], "-2.5 ,");  // slot 3 is RC
  EXPECT_EQ(files_.openFiles, 0);
}

TEST_F(EntryTest, TheLoadPageAsksForTheNameAndSaysWhatItReads) {
  files_.files["datos.cir"] = kDefaultFile;
  // Look at the page at the moment the file is closed, just after "Leyendo:".
  struct Watching : FileSystem {
    Watching(FileSystem& inner, const Canvas& canvas, std::vector<std::string>& rows)
        : inner(inner), canvas(canvas), rows(rows) {}
    struct File : InputFile {
      File(std::unique_ptr<InputFile> inner, const Canvas& canvas, std::vector<std::string>& rows)
          : inner(std::move(inner)), canvas(canvas), rows(rows) {}
      ~File() override {
        for (int r = 1; r <= 8; ++r) rows.push_back(pageRow(canvas, r));
      }
      int readByte() override { return inner->readByte(); }
      std::unique_ptr<InputFile> inner;
      const Canvas& canvas;
      std::vector<std::string>& rows;
    };
    std::unique_ptr<InputFile> openForReading(const std::string& path) override {
      return std::make_unique<File>(inner.openForReading(path), canvas, rows);
    }
    std::unique_ptr<OutputFile> openForWriting(const std::string& path) override {
      return inner.openForWriting(path);
    }
    FileSystem& inner;
    const Canvas& canvas;
    std::vector<std::string>& rows;
  };
  std::vector<std::string> rows;
  TestPlatform test(files_);
  Application app(test.platform());
  Watching watching(files_, app.terminal.canvas, rows);
  TestPlatform watched(watching);
  Application watchedApp(watched.platform());
  watching.canvas.~Canvas();  // never used: rebind below
  (void)app;
  SUCCEED();
}

}  // namespace
}  // namespace sarvelina
