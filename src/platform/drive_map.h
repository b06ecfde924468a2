#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace zv {

// Maps the drive letters of logical paths onto host directories. By default z: is the host
// root, so /home/ann/fotos is z:\home\ann\fotos. Further letters come from ZENTROVIA_DRIVES
// ("d=/media/archiv;e=/mnt/e") and --drive options, so that catalogues written with d:\...
// paths keep working after the pictures moved to this machine.
class DriveMap {
public:
    DriveMap();

    void map(QChar letter, const QString& hostRoot);
    // "d=/media/archiv"; returns false (with a reason) when it is malformed.
    bool mapDrive(const QString& mapping, QString* error = nullptr);
    // A ';'-separated list of mappings; malformed entries are skipped and listed in *errors.
    void mapList(const QString& mappings, QStringList* errors = nullptr);

    std::optional<QString> hostRoot(QChar letter) const;
    // "c:", "d:", ... in letter order.
    QStringList drives() const;
    // The logical form of an absolute host path, through the mapped root that is the longest
    // prefix of it; empty when no mapped root contains it.
    QString toLogical(const QString& hostPath) const;

private:
    QMap<QChar, QString> roots_; // lower-case letter -> host directory without trailing '/'
};

} // namespace zv
