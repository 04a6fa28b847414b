#pragma once
// What the dialog tests share: settings that ask for one design, and a pack folder of their own
// that holds the graphics library only when a test gives its pictures.
#include "kit/dialog_frame.h"
#include "kit/resource_pack.h"
#include "storage/settings.h"
#include "tests/kit/pack_fixture.h"

#include <QTemporaryDir>

#include <vector>

namespace zorvan::testing {

// A dialog's settings: the purple design or grey header style `style`, buttons without the salute.
inline Settings DialogDesign(bool purple, int style) {
    Settings s;
    s.AuxWindowCustom = purple;
    s.AuxWindowStyle = style;
    s.SaluteButtons = false;
    return s;
}

// The only pack folder while it lives; the graphics library is in it when `graphics` are given.
// The frame's notices are collected, not shown.
struct GraphicsFolder {
    QTemporaryDir dir;
    std::vector<QString> notices;

    explicit GraphicsFolder(const std::vector<PackFile>& graphics = {}) {
        if (!graphics.empty())
            WriteFolderPack(dir.path() + QStringLiteral("/VelCGraph1.dll"), graphics);
        SetPackFolders({dir.path()});
        SetFrameNotice([this](const QString& text) { notices.push_back(text); });
    }
    ~GraphicsFolder() {
        SetPackFolders({});
        SetFrameNotice({});
    }
    GraphicsFolder(const GraphicsFolder&) = delete;
    GraphicsFolder& operator=(const GraphicsFolder&) = delete;
};

} // namespace zorvan::testing
