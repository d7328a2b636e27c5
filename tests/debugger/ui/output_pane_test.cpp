// An output pane fed with what waits: copied texts and texts shared between panes come out in
// the order they were appended, over the turns of the event loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>

#include <string>

#include "debugger/ui/error_output.h"
#include "debugger/ui/output_pane.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "support/run_until.h"

namespace {


TEST(OutputPane, CopiedAndSharedTextsComeOutInTurn) {
  TVizodiViduWidget a, b;
  TOutputPane first(a.Control()), second(b.Control());
  const std::string longOwn(3 * TOutputPane::kPiece + 17, 'a');
  const QByteArray shared(2 * TOutputPane::kPiece + 5, 'S');
  std::string expected;
  for (TOutputPane* pane : {&first, &second}) {
    pane->Append("head\r");          // nothing waits: put at once
    pane->Append(longOwn);           // waits, copied
    pane->AppendShared(shared);      // waits, shared by both panes
    pane->Append("x");               // after a shared text: a text of its own
    pane->Append(std::string(TOutputPane::kPiece, 'y'));
    pane->AppendShared("z");         // short, but others wait: after them
  }
  expected = "head\r" + longOwn + shared.toStdString() + "x" + std::string(TOutputPane::kPiece, 'y') + "z";
  EXPECT_GT(first.Waiting(), 0u);
  ASSERT_TRUE(RunUntil([&] { return first.Waiting() == 0; }));
  ASSERT_TRUE(RunUntil([&] { return second.Waiting() == 0; }));
  EXPECT_TRUE(a.Control().Text() == expected) << a.Control().Text().size() << " against " << expected.size();
  EXPECT_TRUE(b.Control().Text() == expected) << b.Control().Text().size() << " against " << expected.size();
  // The shared text was read, not written.
  EXPECT_EQ(shared, QByteArray(2 * TOutputPane::kPiece + 5, 'S'));

  // Flush puts what waits at once; Clear drops it.
  first.Append(longOwn);
  first.Flush();
  EXPECT_EQ(first.Waiting(), 0u);
  EXPECT_EQ(a.Control().Text(), expected + longOwn);
  first.AppendShared(shared);
  first.Clear();
  EXPECT_EQ(first.Waiting(), 0u);
  QApplication::processEvents();
  EXPECT_EQ(a.Control().Text(), "");
}

// New error lines reach every pane, each followed by CR, short ones and long ones in turn.
TEST(OutputPane, ErrorLinesReachEveryPaneInTurn) {
  TVizodiViduWidget a, b;
  TOutputPane first(a.Control()), second(b.Control());
  const std::string longLine(200000, 'L');
  const std::vector<std::string> lines = {"kept earlier", "one", longLine, "two", "three", longLine + "!"};
  AppendErrorOutput(lines, 5, {&first, &second});
  ASSERT_TRUE(RunUntil([&] { return first.Waiting() == 0; }));
  ASSERT_TRUE(RunUntil([&] { return second.Waiting() == 0; }));
  const std::string expected = "one\r" + longLine + "\rtwo\rthree\r" + longLine + "!\r";
  EXPECT_TRUE(a.Control().Text() == expected) << a.Control().Text().size() << " against " << expected.size();
  EXPECT_TRUE(b.Control().Text() == expected);
}

}  // namespace
