// The host's per-block parameter changes: one value queue per changed parameter.
#pragma once

#include "sdk/vst3/funknown.h"

namespace Sdk {
namespace Vst {

// Declares the per-block parameter change containers. IParameterChanges holds one IParamValueQueue
// per parameter, reached by an index below getParameterCount or created through addParameterData.
// Each queue holds points that pair a sample offset with a value, read back by index through
// getPoint.
class IParamValueQueue : public FUnknown {
public:
    virtual ParamID PLUGIN_API getParameterId() = 0;
    virtual int32 PLUGIN_API getPointCount() = 0;
    virtual tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) = 0;
    // The new point's position is returned through the index reference.
    virtual tresult PLUGIN_API addPoint(int32 sampleOffset, ParamValue value, int32& index) = 0;

    static constexpr FUID iid{0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA};
};

class IParameterChanges : public FUnknown {
public:
    virtual int32 PLUGIN_API getParameterCount() = 0;
    virtual IParamValueQueue* PLUGIN_API getParameterData(int32 index) = 0;
    virtual IParamValueQueue* PLUGIN_API addParameterData(const ParamID& id, int32& index) = 0;

    static constexpr FUID iid{0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D};
};

}  // namespace Vst
}  // namespace Sdk
