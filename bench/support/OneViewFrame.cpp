// The baseline of the process-tree benchmark: the barest wx program with a browser view, a frame
// titled "one-view-frame" holding one wxWebView that loads the URL given as the only argument.
// Once the page has loaded, the title becomes "one-view-frame loaded". It runs until it is
// ended from outside.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/webview.h>

class COneViewFrameApp : public wxApp
{
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "one-view-frame", wxPoint(0, 0), wxSize(1024, 768));
        wxWebView* view = wxWebView::New(frame, wxID_ANY, argc > 1 ? argv[1] : wxString("about:blank"));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        view->Bind(wxEVT_WEBVIEW_LOADED, [frame](wxWebViewEvent&) { frame->SetTitle("one-view-frame loaded"); });
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(COneViewFrameApp);
