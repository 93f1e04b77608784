#pragma once
// The channel list of both programs: a radio group whose double-click event on its own area is
// published, so that a form can assign a handler to it. Each item's button has its own font
// colour and style, background and double-click event (TRadioButton).

#include "platform/Widgets/RadioGroup.h"

class TMyRadioGroup : public TRadioGroup
{
    Q_OBJECT

public:
    using TRadioGroup::OnDblClick;
    using TRadioGroup::TRadioGroup;
};
