// Every kind of fault, in the fault program run under a debugger: each level of the report's
// trace is a frame the debugger gives for the same fault, with the procedure and line the records
// name.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/crash/debugger_trace.h"
#include "tests/support/file_text.h"

namespace {

struct FaultKind {
  std::string fault;
  bool raisedByRuntime;  // the runtime's own fatal errors reach the reporter through its hook
};

void PrintTo(const FaultKind& kind, std::ostream* out) { *out << kind.fault; }

class ReportAgainstDebugger : public ::testing::TestWithParam<FaultKind> {};

TEST_P(ReportAgainstDebugger, EveryLevelIsTheDebuggersFrame) {
  const FaultKind& kind = GetParam();
  test_support::WriteFileText("script.txt", "");
  std::vector<std::string> commands;
  // The debugger stops at a signal by itself; a runtime error it stops where the hook takes it.
  if (kind.raisedByRuntime) commands.push_back("break vrLastChanceHook");
  commands.insert(commands.end(), {"run", "report-frames", "continue"});
  crashtest::DebuggerRun run = crashtest::RunUnderDebugger(
      {FAULT_PROGRAM, kind.fault, "CloseQuietly=1"}, {"BOXWRIGHT_SCREEN=script", "BOXWRIGHT_SCRIPT=script.txt"},
      commands);
  ASSERT_FALSE(run.frames.empty()) << run.child.output << run.child.errors;
  crashtest::ExpectTraceAgrees(test_support::FileText("Faultscribe.log"), run, kind.raisedByRuntime);
}

INSTANTIATE_TEST_SUITE_P(EachKind, ReportAgainstDebugger,
                         ::testing::Values(FaultKind{"assertion", true}, FaultKind{"index", true},
                                           FaultKind{"exception", true}, FaultKind{"abort", false},
                                           FaultKind{"nullread", false}, FaultKind{"readonlywrite", false},
                                           FaultKind{"divzero", false}, FaultKind{"illegal", false},
                                           FaultKind{"overflow", false}, FaultKind{"nullcall", false},
                                           FaultKind{"thread", false}),
                         [](const auto& info) { return info.param.fault; });

// A SIGSEGV sent while the main thread waits in its window's event loop on the real screen: the
// debugger stops the thread where the loop polls (the first poll after the loop began runs in it)
// and sends it the signal there. The loop's callers return to calls whose line rows switch
// between their own source and code inlined there of no bytes, which names no level.
TEST(WaitingReportAgainstDebugger, EveryLevelIsTheDebuggersFrameAndLine) {
  crashtest::DebuggerRun run = crashtest::RunUnderDebugger(
      {FAULT_PROGRAM, "window", "CloseQuietly=1"}, {"QT_QPA_PLATFORM=offscreen"},
      {"break qtscreen::WaitLoop::Run", "run", "delete", "break QEventLoop::exec thread 1", "continue", "delete",
       "break poll thread 1", "break ppoll thread 1", "continue", "delete", "report-frames", "signal SIGSEGV"});
  ASSERT_FALSE(run.frames.empty()) << run.child.output << run.child.errors;
  const std::string report = test_support::FileText("Faultscribe.log");
  for (const char* level : {"Proc=qtscreen::WaitLoop::Run  Src=platform/qt/wait_loop.cpp",
                            "Proc=rt::(anonymous namespace)::Next  Src=platform/rt/event_loop.cpp"})
    EXPECT_NE(report.find(level), std::string::npos) << report;
  crashtest::ExpectTraceAgrees(report, run, false);
  crashtest::ExpectOwnProceduresNameOwnLines(report, run);
}

}  // namespace
