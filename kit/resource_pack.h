#pragma once
// Optional resource libraries ("VelCards06A.dll", "VelCVoice3.dll", ...) as resource packs: a
// folder or a zip archive under the library's name (with or without ".dll"), found in the
// program folder, else in its parent. A pack answers resource names with the file image of
// the file whose name without extension is the resource name (letter case does not matter):
// "Ch07Mod.png", "Fon01Re.jpg", "Ch5AVoiceEng.wav".
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

namespace zorvan {

class ResourcePack {
  public:
    virtual ~ResourcePack() = default;
    // The file image of a resource; nothing when the pack has no such name or the entry is
    // damaged.
    virtual std::optional<QByteArray> Data(const QString& name) const = 0;
    bool Has(const QString& name) const { return names_.contains(name.toLower()); }
    qsizetype Count() const { return names_.size(); }
    // A picture; null when the name is missing or does not decode.
    QImage Picture(const QString& name) const;
    QString Location() const { return location_; }

  protected:
    QString location_;
    QHash<QString, QString> names_; // lower-case resource name -> entry (file or member name)
};

// The folders searched for packs, in order; by default the program folder and its parent.
QStringList PackFolders();
// Replaces the folders (tests, a second installation); an empty list restores the default.
void SetPackFolders(const QStringList& folders);

// The path of the library's pack (a folder or zip under the library's name) in the first of
// PackFolders() that has one; empty when none has.
QString FindPack(const QString& libraryName);
// Opens the pack of a library, or nothing when it is absent or unreadable.
std::unique_ptr<ResourcePack> OpenPack(const QString& libraryName);
std::unique_ptr<ResourcePack> OpenPackAt(const QString& path); // a folder or a zip file

} // namespace zorvan
