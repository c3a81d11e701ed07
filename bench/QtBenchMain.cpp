// The main of the benchmarks that put Qt widgets on screen: offscreen unless a platform is
// asked for, an application object for the widgets, numbers read and written in the C locale.
// Qt is given the program's name alone, so that it takes none of the benchmark's options.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <clocale>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  std::setlocale(LC_NUMERIC, "C");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
