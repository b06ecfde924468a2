#pragma once

// The thumbnail cache shared by the desktop's file managers and viewers
// ($XDG_CACHE_HOME/thumbnails): PNG files named after the MD5 of the picture's file URI,
// carrying the URI and the picture's modification time, valid only while that time is the
// picture's. Widget-free and thread-safe: the thumbnail workers read and write it.

#include <QImage>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>

#include <atomic>
#include <optional>

namespace zv::imaging {

class ThumbCache {
public:
    enum class Flavor { Normal, Large }; // 128 and 256 pixels on the long side

    // `root` is the "thumbnails" directory; `failName` the program's directory under
    // "fail" (for example "zentrovia-6.1").
    ThumbCache(const QString& root, const QString& failName);
    // $XDG_CACHE_HOME/thumbnails, or ~/.cache/thumbnails when it is unset or not absolute.
    static QString defaultRoot();

    // Whether store() and storeFailure() write at all; reading is always allowed.
    void setWritable(bool on) { writable_.store(on); }
    bool writable() const { return writable_.load(); }

    // The flavour that serves cells of size S; none above 256.
    static std::optional<Flavor> flavorFor(int S);
    static int pixels(Flavor f) { return f == Flavor::Normal ? 128 : 256; }
    // file:///... with the path percent-encoded as the desktop does it.
    static QString fileUri(const QString& hostPath);
    QString pathFor(const QString& hostPath, Flavor f) const;
    QString failPathFor(const QString& hostPath) const;

    struct Hit {
        QImage image;      // upright, at most pixels(flavor) on the long side
        QSize pictureSize; // Thumb::Image::Width/Height when the writer gave them, else empty
    };
    // The cached thumbnail of the picture when it was made from this very version of it:
    // its Thumb::URI names the picture and its Thumb::MTime equals `mtimeSecs`. With
    // `fileSize` >= 0, an entry that records another Thumb::Size does not count either (a
    // file replaced within the second of its thumbnail keeps its MTime).
    std::optional<Hit> load(const QString& hostPath, qint64 mtimeSecs, Flavor f,
                            qint64 fileSize = -1) const;
    // When this program failed to read this version of the picture before: the reason.
    std::optional<QString> failure(const QString& hostPath, qint64 mtimeSecs,
                                   qint64 fileSize = -1) const;

    // Writes atomically (a temporary file in the target directory, renamed over the target)
    // with mode 0600, in directories of mode 0700. `image` is scaled down to the flavour's
    // size; a smaller image is not stored (it would not serve the flavour). False on any
    // failure (or when not writable), which leaves no file behind.
    bool store(const QString& hostPath, qint64 mtimeSecs, qint64 fileSize, const QImage& image,
               QSize pictureSize, Flavor f) const;
    bool storeFailure(const QString& hostPath, qint64 mtimeSecs, qint64 fileSize,
                      const QString& reason) const;

private:
    bool write(const QString& target, const QImage& image,
               const QList<QPair<QString, QString>>& keys) const;

    QString root_;
    QString failName_;
    std::atomic_bool writable_{true};
};

} // namespace zv::imaging
