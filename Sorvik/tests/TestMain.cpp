// The screen tests' entry: one offscreen QApplication for every test, as the widgets need one. Its
// two screens stand side by side as on a desk: a large primary one, and a laptop's 1600 by 1000
// panel at a 1.25 scale factor, which offers 1280 by 800 points.
#include <QApplication>
#include <QTemporaryFile>
#include <gtest/gtest.h>

// Fontconfig keeps a cache entry for the process's lifetime, which the leak checker of a sanitizer
// build reports once text in a fallback font has been laid out; the leak is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char* argv[]) {
    QTemporaryFile screens;
    if (!screens.open())
        return 1;
    screens.write(R"({"screens": [
        {"name": "Desk", "x": 0, "y": 0, "width": 1920, "height": 1200, "logicalDpi": 96, "dpr": 1},
        {"name": "Laptop", "x": 1920, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "dpr": 1}]})");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
