#pragma once

// IAnalyticsHandler: an analytics back end.

namespace kel {

class ParameterMap;

class IAnalyticsHandler {
public:
    virtual ~IAnalyticsHandler() = default;
    virtual void SendEvent(ParameterMap& parameterMap) = 0;
};

}  // namespace kel
