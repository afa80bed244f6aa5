// The program's start-up, step by step: the same steps as the program's entry,
// built from the same libraries and resources, with time stamps between them
// (StartupStamps.h). The program itself carries none of this.
#include <windows.h>

#include "Application.h"
#include "FormatSettings.h"
#include "Logo.h"
#include "Picture.h"
#include "StartupStamps.h"
#include "Unit1.h"

using startup_stamps::Mark;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    Mark("entry point (static initialisation done)");
    {
        const startup_stamps::WindowCreationStamps windows;
        ostrafel::GetFormatSettings();
        Mark("number settings read");
        TApplication application;
        Mark("application object made");
        Application->Initialize();
        Mark("common controls initialised");
        Application->MainFormOnTaskbar = true;
        Application->OnRegionalSettingsChange = [](TObject*) { ostrafel::GetFormatSettings(); };
        Application->CreateForm(Form1);
        Mark("form made (all controls)");
        TNotifyEvent onShow = std::move(Form1->OnShow);
        Form1->OnShow = [&onShow](TObject* Sender) {
            Mark("OnShow begins");
            onShow(Sender);
            Mark("OnShow ends");
        };
        Form1->Show(MainFormShowCommand(SW_SHOWDEFAULT));
        Mark("ShowWindow returned");
        startup_stamps::DispatchUntilPainted(Form1->Handle());
    }
    Mark("after: the window closed");
    // The logo's steps once more, by themselves: its decoding is part of making
    // the form, its scaling part of the first paint.
    const TPngDecoding logo = DecodePng(LogoPng());
    Mark("after: the logo decoded again");
    TBitmapPixels shown = ScalePicture(logo.Picture, 157, 157);
    Mark("after: the logo scaled again");
    CompositeOver(shown, GetSysColor(COLOR_BACKGROUND));
    Mark("after: the logo laid over the background again");
    startup_stamps::WriteStamps();
    return 0;
}
