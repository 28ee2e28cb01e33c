// The screen tests' entry: one offscreen QApplication for every test, as the widgets need one.
#include <QApplication>
#include <gtest/gtest.h>

// Fontconfig keeps a cache entry for the process's lifetime, which the leak checker of a sanitizer
// build reports once text in a fallback font has been laid out; the leak is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
