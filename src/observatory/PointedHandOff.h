#pragma once
// The telescope as an instrument sees it without a window (qnrtool): the field
// view's telescope field around a pointing the caller sets.
#include <optional>
#include <vector>

#include "app/Options.h"
#include "observatory/FieldView.h"
#include "observatory/HandOff.h"

namespace qnr::observatory {

class PointedHandOff final : public TelescopeHandOff {
public:
    PointedHandOff(const app::OptsRec& opts, SkyCatalogs& sky, int instrument, int telescope, Extended jd);
    void SetAcceptance(InstrumentAcceptance* acceptance) { acceptance_ = acceptance; }
    // Points the telescope; false when no telescope field can be shown there.
    bool Point(Extended ra, Extended dec);
    const std::vector<platform::Message>& notices() const { return notices_; }

    std::optional<FieldObject> CurrentObject() override;
    int CentreBrightness() override { return view_.CentreBrightness(); }
    const Raster* FieldPicture() override { return view_.haveField() ? &view_.field() : nullptr; }
    const Raster* GalaxyLayer() override { return view_.haveField() ? &view_.galaxyLayer() : nullptr; }
    Extended RightAscension() override { return request_.ra; }
    Extended Declination() override { return request_.dec; }
    int Telescope() override { return telescope_; }
    Extended TelescopeBaseMagnitude() override;
    Extended CameraFieldWidth() override { return 0; }
    Extended CameraFieldHeight() override { return 0; }
    Extended JulianDate() override { return request_.jd; }
    SkyCatalogs& Catalogs() override { return sky_; }
    void SetPhotometerAperture(int radiusPixels) override { view_.SetPhotometerAperture(radiusPixels); }
    int PhotometerApertureRadius() override { return view_.outlines().apertureRadius; }
    Extended PhotometerApertureDegrees() override { return view_.apertureDegrees(); }
    void InstrumentClosed() override {}

private:
    const app::OptsRec& opts_;
    SkyCatalogs& sky_;
    FieldView view_;
    ViewRequest request_;
    InstrumentAcceptance* acceptance_ = nullptr;
    int telescope_ = 0;
    std::vector<platform::Message> notices_;
};

}  // namespace qnr::observatory
