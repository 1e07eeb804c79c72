// The baseline of the process-tree benchmark: the barest wx program with a browser view, a frame
// titled "one-view-frame" holding one wxWebView that loads the URL given as the only argument.
// Once the page has loaded, the title becomes "one-view-frame loaded". It runs until it is
// ended from outside. Its WebKit composites as velmain's does on the same machine (velmain turns
// compositing off without a GPU render node), so that the two trees compare like for like.
#include <webkit2/webkit2.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/webview.h>

#include "shell/WebKitCompositing.h"

class COneViewFrameApp : public wxApp
{
public:
    bool Initialize(int& argc, wxChar** argv) override
    {
        // Before the toolkit starts its threads, as velmain does.
        m_compositing = CWebKitCompositing::ApplyToThisProcess();
        return wxApp::Initialize(argc, argv);
    }

    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "one-view-frame", wxPoint(0, 0), wxSize(1024, 768));
        wxWebView* view = wxWebView::New(frame, wxID_ANY, "about:blank");
        if (m_compositing.ViewsNeverAccelerate()) {
            auto* native = static_cast<WebKitWebView*>(view->GetNativeBackend());
            webkit_settings_set_hardware_acceleration_policy(
                webkit_web_view_get_settings(native), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        }
        if (argc > 1)
            view->LoadURL(argv[1]);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        // The blank page the view is made with, before its policy is set, does not count.
        view->Bind(wxEVT_WEBVIEW_LOADED, [frame](wxWebViewEvent& event) {
            if (event.GetURL() != "about:blank")
                frame->SetTitle("one-view-frame loaded");
        });
        frame->Show();
        return true;
    }

private:
    CWebKitCompositing m_compositing;
};

wxIMPLEMENT_APP(COneViewFrameApp);
