// Host context menus for parameters: IComponentHandler3, IContextMenu and its item target.
#pragma once

#include "sdk/vst3/funknown.h"

namespace Sdk {
// Declares the parameter context-menu contract. IComponentHandler3::createContextMenu returns an
// IContextMenu for an editor view and a ParamID pointer. Items are added, removed or read back as
// IContextMenuItem records, each paired with an IContextMenuTarget, and popup places the menu at a
// position. A target's executeMenuItem takes an int32 tag, the same type as the record's tag
// field.
class IEditorView;

namespace Vst {

struct IContextMenuItem {
    enum Flags : int32 {
        kIsSeparator = 1 << 0,
        kIsDisabled = 1 << 1,
        kIsChecked = 1 << 2,
        // These are composite flags. kIsGroupStart is 8 | 2 = 10, so a group start also carries
        // the disabled bit. kIsGroupEnd is 16 | 1 = 17, so it also carries the separator bit.
        kIsGroupStart = 1 << 3 | kIsDisabled,
        kIsGroupEnd = 1 << 4 | kIsSeparator,
    };

    String128 name;
    int32 tag;
    int32 flags;
};

class IContextMenuTarget : public FUnknown {
public:
    virtual tresult PLUGIN_API executeMenuItem(int32 tag) = 0;

    static constexpr FUID iid{0x3CDF2E75, 0x85D34144, 0xBF86D36B, 0xD7C4894D};
};

class IContextMenu : public FUnknown {
public:
    using Item = IContextMenuItem;

    virtual int32 PLUGIN_API getItemCount() = 0;
    virtual tresult PLUGIN_API getItem(int32 index, Item& item, IContextMenuTarget** target) = 0;
    virtual tresult PLUGIN_API addItem(const Item& item, IContextMenuTarget* target) = 0;
    virtual tresult PLUGIN_API removeItem(const Item& item, IContextMenuTarget* target) = 0;
    virtual tresult PLUGIN_API popup(UCoord x, UCoord y) = 0;

    static constexpr FUID iid{0x2E93C863, 0x0C9C4588, 0x97DBECF5, 0xAD17817D};
};

class IComponentHandler3 : public FUnknown {
public:
    virtual IContextMenu* PLUGIN_API createContextMenu(IEditorView* plugView, const ParamID* paramID) = 0;

    static constexpr FUID iid{0x69F11617, 0xD26B400D, 0xA4B6B964, 0x7B6EBBAB};
};

}  // namespace Vst
}  // namespace Sdk
