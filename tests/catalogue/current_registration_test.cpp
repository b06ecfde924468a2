/*
 * Tests CurrentRegistration. takeLine stores the whole line and replaces the picture path with the
 * line's path, leaving it empty when the line has none. collectKey gathers keys once each,
 * ignoring empty ones, until forgetCollectedKeys clears them.
 */
#include "catalogue/current_registration.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(CurrentRegistrationTest, ALineReplacesThePicturePathEvenWithoutOne) {
    CurrentRegistration r;
    r.takeLine("path=d:\\fotos\\a.jpg,keys=:see:,lev=2,date=2003sep20");
    EXPECT_EQ(r.picturePath(), "d:\\fotos\\a.jpg") << "as written, aliases and all";
    EXPECT_EQ(r.line(), "path=d:\\fotos\\a.jpg,keys=:see:,lev=2,date=2003sep20");
    r.takeLine("#name Urlaub");
    EXPECT_TRUE(r.picturePath().isEmpty()) << "a comment line names no picture: none is left";
    EXPECT_EQ(r.line(), "#name Urlaub");
}

TEST(CurrentRegistrationTest, CollectedKeysHoldEachKeyOnce) {
    CurrentRegistration r;
    r.collectKey("see");
    r.collectKey("see");
    r.collectKey(QString());
    // The second "see" and the empty key both leave the collection as it was.
    EXPECT_EQ(r.collectedKeys().entries(), QStringList{"see"});
    r.forgetCollectedKeys();
    EXPECT_TRUE(r.collectedKeys().entries().isEmpty());
}
