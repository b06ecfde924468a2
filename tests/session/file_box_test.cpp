/*
 * Exercises FileBox on its own, without a window: its file mask, the drive it offers and a pending
 * request to change directory.
 */
#include "session/file_box.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(FileBoxTest, AnEmptyMaskKeepsTheLastOne) {
    FileBox box;
    EXPECT_EQ(box.mask(), ";*.frg;") << "the box starts on preview files";
    box.useMask(";*.jp*;");
    box.useMask(QString());
    EXPECT_EQ(box.mask(), ";*.jp*;");
}

TEST(FileBoxTest, DriveAIsRefusedAndTheLastChoiceStays) {
    FileBox box;
    box.startOnDrive("d: [daten]");
    EXPECT_FALSE(box.chooseDrive("a: []"));
    EXPECT_FALSE(box.chooseDrive("A: []"));
    EXPECT_EQ(box.driveChosen(), "d: [daten]");
    EXPECT_TRUE(box.chooseDrive("c: [system]"));
    EXPECT_EQ(box.driveChosen(), "c: [system]");
}

TEST(FileBoxTest, ADirectoryRequestIsTakenOnceAndOnlyForAnotherDirectory) {
    FileBox box;
    box.listed("d:\\bilder\\");
    EXPECT_FALSE(box.takeDirectoryRequest()) << "nothing asked for";

    // Differs from the listed directory only in case and the trailing backslash, so taking it
    // returns nothing.
    box.requestDirectory("D:\\Bilder");
    EXPECT_TRUE(box.directoryRequested());
    EXPECT_FALSE(box.takeDirectoryRequest()) << "the directory shown, in other case and form";
    EXPECT_FALSE(box.directoryRequested()) << "taken even when it changes nothing";

    box.requestDirectory("d:\\bilder\\urlaub");
    // A different directory comes back as given, and the request is then gone.
    EXPECT_EQ(box.takeDirectoryRequest(), QString("d:\\bilder\\urlaub"));
    EXPECT_FALSE(box.takeDirectoryRequest()) << "a request is applied once";

    box.requestDirectory("d");
    EXPECT_FALSE(box.takeDirectoryRequest()) << "too short to name a directory";
    box.requestDirectory("d:\\x");
    box.dropDirectoryRequest();
    EXPECT_FALSE(box.directoryRequested());
}
