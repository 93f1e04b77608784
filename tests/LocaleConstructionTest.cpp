// Both program windows are built under regional settings whose time separator is "." (Finnish,
// Danish, Indonesian, ...): nothing that builds a widget may depend on parsing a time.
#include "ErrorBoxRecorder.h"
#include "TestRegional.h"
#include "demo1/TKymo_Demo1_Unit1.h"
#include "demo2/TKymo_Demo2_Unit1.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

template<typename Form> void ExpectBuildsQuietly()
{
    ErrorBoxRecorder box;
    std::unique_ptr<Form> form;
    ASSERT_NO_THROW(form = std::make_unique<Form>());
    EXPECT_GT(form->Kymo1->Duration(), 0.0L);
    EXPECT_TRUE(box.shown.empty());
}

TEST(LocaleConstruction, ProgramWindowsUnderAPointTimeSeparator)
{
    const ScopedRegional regional(WithPointTimeSeparator());
    {
        SCOPED_TRACE("viewer");
        ExpectBuildsQuietly<TForm1>();
    }
    {
        SCOPED_TRACE("live demo");
        ExpectBuildsQuietly<TForm_Demo2>();
    }
}

} // namespace
