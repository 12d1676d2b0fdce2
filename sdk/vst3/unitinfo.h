// IUnitInfo: parameter groups (units) and program lists, with their records.
#pragma once

#include "sdk/vst3/funknown.h"

namespace Sdk {
// Declares unit and program-list queries. IUnitInfo enumerates units and program lists by index
// into UnitInfo and ProgramListInfo records. It then looks up program names, attributes and pitch
// names by list ID and program index. It also tracks a selected unit, maps a bus channel to a unit
// and accepts program data from an IBStream.
class IBStream;

namespace Vst {

struct UnitInfo {
    UnitID id;
    UnitID parentUnitId;
    String128 name;
    // This ID has the same ProgramListID type as ProgramListInfo::id, which links a unit to a
    // program list.
    ProgramListID programListId;
};

struct ProgramListInfo {
    ProgramListID id;
    String128 name;
    int32 programCount;
};

class IUnitInfo : public FUnknown {
public:
    virtual int32 PLUGIN_API getUnitCount() = 0;
    virtual tresult PLUGIN_API getUnitInfo(int32 unitIndex, UnitInfo& info) = 0;
    virtual int32 PLUGIN_API getProgramListCount() = 0;
    virtual tresult PLUGIN_API getProgramListInfo(int32 listIndex, ProgramListInfo& info) = 0;
    virtual tresult PLUGIN_API getProgramName(ProgramListID listId, int32 programIndex, String128 name) = 0;
    virtual tresult PLUGIN_API getProgramInfo(ProgramListID listId, int32 programIndex, CString attributeId,
                                              String128 attributeValue) = 0;
    // Pitch names themselves are fetched one MIDI pitch at a time, as an int16, through
    // getProgramPitchName.
    virtual tresult PLUGIN_API hasProgramPitchNames(ProgramListID listId, int32 programIndex) = 0;
    virtual tresult PLUGIN_API getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch,
                                                   String128 name) = 0;
    virtual UnitID PLUGIN_API getSelectedUnit() = 0;
    virtual tresult PLUGIN_API selectUnit(UnitID unitId) = 0;
    virtual tresult PLUGIN_API getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel,
                                            UnitID& unitId) = 0;
    virtual tresult PLUGIN_API setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) = 0;

    static constexpr FUID iid{0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1};
};

}  // namespace Vst
}  // namespace Sdk
