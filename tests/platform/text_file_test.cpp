#include "platform/text_file.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv;

TEST(TextFile, AnyLineEndEndsALine) {
    EXPECT_EQ(text::splitLines("a\rb\nc\r\nd"), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(text::splitLines("a\r\n\r\n"), QStringList({"a", ""}))
        << "the empty line that closes a preview file is kept, no extra one is added";
    EXPECT_EQ(text::splitLines("a\r\r"), QStringList({"a", ""}));
    EXPECT_TRUE(text::splitLines("").isEmpty());
    EXPECT_EQ(text::splitLines(QString("ab") + QChar(0) + "cd\r\nx", true), QStringList({"ab"}));
    EXPECT_EQ(text::joinLines({"a", ""}), "a\r\n\r\n");
}

TEST(TextFile, CodePageAndUtf8) {
    // Windows-1252 umlauts and the euro sign read as such.
    EXPECT_EQ(text::decode(QByteArray("M\xfcnchen \x80", 9)), QString::fromUtf8("München €"));
    EXPECT_EQ(text::encode(QString::fromUtf8("Grüße €")), QByteArray("Gr\xfc\xdf"
                                                                     "e \x80"));
    // Valid UTF-8 with non-ASCII characters is read as UTF-8.
    EXPECT_EQ(text::decode(QString::fromUtf8("Grüße").toUtf8()), QString::fromUtf8("Grüße"));
    // A character outside the code page makes the whole text UTF-8 instead of losing it.
    const QString name = QString::fromUtf8("path=d:\\фото\\Grüße.jpg");
    EXPECT_FALSE(text::fitsCodePage(name));
    EXPECT_EQ(text::decode(text::encode(name)), name);
}

// Whatever is written reads back identical. Random texts are drawn mostly from the
// characters where the two encodings meet: ASCII, the code page's upper half (whose bytes
// form UTF-8 sequences), a few characters outside it, and the byte-order mark.
TEST(TextFile, EveryTextReadsBackAsItWasWritten) {
    EXPECT_EQ(text::decode(text::encode(QString::fromUtf8("MÃ¼ller"))),
              QString::fromUtf8("MÃ¼ller"));
    EXPECT_EQ(text::encode(QString::fromUtf8("Müller")), QByteArray("M\xfcller"))
        << "text that cannot be mistaken stays in the code page";
    const QString pool = QString::fromUtf8("aZ09 :,\\%ÃÂâ€™ž¼¿Ÿ©®ßäöüÄÖÜéèêëïîû") + QChar(0x81) +
                         QChar(0x8D) + QChar(0xA0) + QChar(0xFEFF) + QString::fromUtf8("фото日本");
    QRandomGenerator rng(2024);
    for (int round = 0; round < 20000; ++round) {
        QString s;
        const int n = int(rng.bounded(8));
        for (int i = 0; i < n; ++i) {
            if (rng.bounded(10) == 0)
                s += QChar(char16_t(0x80 + rng.bounded(0x80)));
            else
                s += pool[int(rng.bounded(pool.size()))];
        }
        ASSERT_EQ(text::decode(text::encode(s)), s) << s.toStdString();
    }
}

TEST(TextFile, WritingReplacesTheFileOnlyWhenComplete) {
    QTemporaryDir dir;
    DriveMap map;
    map.map('d', dir.path());
    FileSystem fs(map);
    const QStringList lines = {QString::fromUtf8("#name Ferien in Kyōto"), "path=d:\\x.jpg", ""};
    ASSERT_EQ(text::writeLines(fs, "d:\\a.frg", lines), 0);
    QFile f(dir.path() + "/a.frg");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("path=d:\\x.jpg\r\n\r\n"));
    EXPECT_EQ(text::readLines(fs, "d:\\A.FRG").value(), lines);
    // Writing into a directory that does not exist fails and creates nothing.
    EXPECT_NE(text::writeLines(fs, "d:\\fehlt\\b.frg", lines), 0);
    int code = 0;
    EXPECT_FALSE(text::readLines(fs, "d:\\fehlt.frg", &code).has_value());
    EXPECT_NE(code, 0);
}
