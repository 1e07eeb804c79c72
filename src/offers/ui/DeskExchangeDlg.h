#pragma once

// The desk exchange dialog (template 335): the search packages that colleagues provided for the
// agent through the desk application. It asks the server for the list at once; the agent loads
// one package into the search form ("Auswahl laden", a double click or Enter on the list),
// which closes the dialog and starts the search, or deletes the whole list.
//
// Requests go through the global request service; the controls wait while one runs. Each
// outcome has its own text: a transport error (the connection error), a server error, an
// answer that cannot be read, an empty list, and a package with values that do not read.

#include <wx/dialog.h>

#include <functional>
#include <vector>

#include "offers/DeskExchange.h"
#include "platform/CString.h"
#include "platform/MessageTarget.h"
#include "platform/WinTypes.h"

class IOffersContext;
class wxButton;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxStaticText;

class CSpectrHandShake : public wxDialog
{
public:
    static constexpr int IDD = 335;
    static constexpr int IDC_REFRESH = 1015;
    static constexpr int IDC_PACKAGES = 1016;
    static constexpr int IDC_ACTION = 2272;
    static constexpr int IDC_LOAD = 2275;
    static constexpr int IDC_DELETE = 2276;

    enum class ERequest
    {
        None,
        OfferList,
        Offer,
        RemoveAll
    };

    // `load` takes the package's search form (the frame puts it into the "Spectrane" customer
    // tab and starts the search).
    using Loader = std::function<void(const ODDLGDATA& form)>;
    CSpectrHandShake(IOffersContext& context, wxWindow* parent, int userId, Loader load);
    ~CSpectrHandShake() override;

    int DoModal();

    // Replaceable for tests: the yes/no question (true = yes) and the message box.
    void SetQuestion(std::function<bool(const CString&)> ask) { m_ask = std::move(ask); }
    void SetMessageBox(std::function<void(const CString&)> show) { m_show = std::move(show); }

    wxListCtrl* Packages() const { return m_list; }
    ERequest RunningRequest() const { return m_request; }
    DWORD SelectedOffer() const { return m_selectedOffer; }
    CString StatusText() const;

    void RequestOfferList();
    void RequestOffer();
    void OnRemoveOffers();

private:
    static constexpr DWORD kNoOffer = static_cast<DWORD>(-1);

    void BuildControls();
    void EnableControls(bool enable);
    bool StartRequest(ERequest request, const CString& path);
    LRESULT OnRequestMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnRequestData();
    void ShowOfferList(const SDeskPackageList& list);
    void LoadOffer(const SDeskOffer& offer);
    void OnItemSelected(wxListEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void Tell(const CString& text);
    void SetStatus(const CString& text);

    IOffersContext& m_context;
    int m_userId;
    Loader m_load;
    CMessageTarget m_target;
    ERequest m_request = ERequest::None;
    DWORD m_selectedOffer = kNoOffer;
    std::function<bool(const CString&)> m_ask;
    std::function<void(const CString&)> m_show;
    wxListCtrl* m_list = nullptr;
    wxChoice* m_action = nullptr;
    wxButton* m_refresh = nullptr;
    wxButton* m_delete = nullptr;
    wxButton* m_loadButton = nullptr;
    wxStaticText* m_status = nullptr;
};
