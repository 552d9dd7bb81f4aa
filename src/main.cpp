#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/IniSettingsStore.h"
#include "shell/Startup.h"
#include "shell/ui/ProgramRun.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tv::ProgramRun run(tv::IniSettingsStore::DefaultPath());
  // A hook or service left empty would silently skip its work: refuse to start instead.
  const std::vector<std::string> missing = run.Wire();
  for (const std::string& name : missing)
    std::fprintf(stderr, "Tarvelin: start-up left %s empty\n", name.c_str());
  if (!missing.empty()) return 1;
  run.Main(tv::CommandLineText(std::vector<std::string>(argv + 1, argv + argc)));
  return app.exec();
}
