/*
 * Builds a text with the running Qt version and then one line per entry of kFaces, pairing the
 * font's file name with the SHA-256 digest of its contents.
 */
#include "tools/makeassets/PaintingRecord.h"

#include "tools/makeassets/TextArt.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

std::string PaintingRecord()
{
    // The run-time library, not the headers: that is where the rasterizer lives.
    std::string record = std::string("Qt: ") + qVersion() + "\n";
    for (Face face : kFaces) {
        const QString path = FacePath(face);
        QFile file(path);
        // Stays in place when the file cannot be opened, so a missing font still gets its line and
        // nothing is thrown.
        QByteArray digest = "missing";
        if (file.open(QIODevice::ReadOnly))
            digest = "sha256:" + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        record += QFileInfo(path).fileName().toStdString() + ": " + digest.toStdString() + "\n";
    }
    return record;
}
