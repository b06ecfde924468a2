#include "session/ini_text.h"

#include <gtest/gtest.h>

using namespace zv;

// Keys added to sections that are there go to the end of each body, before the blank lines
// that part sections, in the order they were set; repeated sections and keys read the first.
TEST(IniText, AddedKeysKeepTheFilesShape) {
    IniText ini = IniText::parse("; Kopf\r\n[common]\r\nanzprev=3\r\n\r\n[pic]\r\nalias=:dev:\r\n"
                                 "[Common]\r\nanzprev=9\r\n");
    EXPECT_EQ(ini.value("COMMON", " AnzPrev "), "3");
    ini.set("common", "mainx", "10");
    ini.set("pic", "a1", "d:\\a");
    ini.set("common", "mainy", "20");
    ini.set("pic", "a2", "d:\\b");
    ini.set("pic", "A1", "d:\\c"); // the key added before, whatever its case
    ini.set("neu", "x", "1");
    EXPECT_EQ(ini.value("pic", "a1"), "d:\\c");
    EXPECT_EQ(ini.value("neu", "X"), "1");
    EXPECT_EQ(ini.bytes(), QByteArray("; Kopf\r\n[common]\r\nanzprev=3\r\nmainx=10\r\nmainy=20\r\n"
                                      "\r\n[pic]\r\nalias=:dev:\r\na1=d:\\c\r\na2=d:\\b\r\n"
                                      "[Common]\r\nanzprev=9\r\n[neu]\r\nx=1\r\n"));
}
