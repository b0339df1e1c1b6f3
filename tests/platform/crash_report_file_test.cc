/*
 * Installs the crash-report file, sends it three exceptions through CommonUtils::ReportException
 * and has Python parse the resulting lines, so that a second JSON reader judges the format. The
 * messages carry quotes, a line break, UTF-8 text and an invalid byte. CoreEnv supplies the data
 * folder that the file lies in.
 */
#include "platform/crash_report_file.h"

#include <gtest/gtest.h>

#include "core/base/crash_report.h"
#include "core/util/common_utils.h"
#include "support/core_env.h"

namespace tabla {
namespace {

TEST(CrashReportFileTest, EachReportIsOneJsonLineInTheDataFolder) {
  testing::CoreEnv env;
  CrashReportFile::Install();
  EXPECT_EQ(CrashReportFile::Path(), env.data() / "CrashReports.jsonl");
  CommonUtils::ReportException("InitFaild", "StartUp:2024-06-01 10:00:00boom \"quoted\"\nsecond line",
                               "AppStartupState.OnEnter");
  CommonUtils::ReportException("Lua Miss!", "Lua Miss!Main>>|Assets/Scripts_lua/Main.lua \xe4\xb8\xad", "");
  // The literal is split because "b" is a hex digit and would otherwise join the escape. The lone
  // 0xff comes back as U+FFFD.
  CommonUtils::ReportException("bad bytes",
                               "a\xff"
                               "b",
                               "s");
  // The sink is static and would outlive env.
  CrashReport::SetSink(nullptr);

  // Every report ends in a newline, so the last piece of the split is empty and dropped.
  testing::WriteFile(env.dir / "read.py",
                     "import json, sys\n"
                     "for line in open(sys.argv[1], encoding='utf-8').read().split('\\n')[:-1]:\n"
                     "    r = json.loads(line)\n"
                     "    print(json.dumps([list(r.keys()), r['name'], r['message'], r['stack']], "
                     "ensure_ascii=True))\n");
  std::string out;
  ASSERT_EQ(testing::RunCommand(
                "python3 " + (env.dir / "read.py").string() + " " + CrashReportFile::Path().string(), &out),
            0);
  EXPECT_EQ(out,
            "[[\"name\", \"message\", \"stack\"], \"InitFaild\", \"StartUp:2024-06-01 10:00:00boom "
            "\\\"quoted\\\"\\nsecond "
            "line\", \"AppStartupState.OnEnter\"]\n"
            "[[\"name\", \"message\", \"stack\"], \"Lua Miss!\", \"Lua "
            "Miss!Main>>|Assets/Scripts_lua/Main.lua \\u4e2d\", "
            "\"\"]\n"
            "[[\"name\", \"message\", \"stack\"], \"bad bytes\", \"a\\ufffdb\", \"s\"]\n");
}

}  // namespace
}  // namespace tabla
