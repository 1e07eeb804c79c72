#pragma once

// The program's window messages, grouped by the window that receives them. Every message number
// is defined here and nowhere else, so two receivers never come to share one by accident.

#include "platform/WinTypes.h"

// ---- Any window that starts a request of the global request service (common/RequestService.h).
inline constexpr UINT UM_REQUESTDATA = WM_USER + 3;
inline constexpr UINT UM_REQUESTDONE = WM_USER + 5;

// ---- The owner of a vacancy and price check (offers/NewXmlAvailabilityAndPriceChecker.h).
// The check's answer is kept (posted; lParam an SVacancyCheckReply payload). Its failures come
// as UM_REQUESTDONE with the same payload.
inline constexpr UINT UM_CHECKRESULT = WM_USER + 6;
// Progress of the check (sent; wParam the value, lParam 0).
inline constexpr UINT UM_CHECKPROGRESS = WM_USER + 7;

// ---- The main window.
// The customer tab strip selected another tab (sent; parameters unused).
inline constexpr UINT UM_TABCHANGED = WM_USER + 1;
// Ask the agent a new name for the current customer tab (parameters 0).
inline constexpr UINT UM_RENAMECUSTOMERTAB = WM_USER + 11;
// Booking parameters for the booking mask of the current tab (sent): wParam 0 or 1 when they are
// in g_strResponse, else a const CString* valid during the call; lParam the offer type (1 the
// parameters name it, 2 no new parameters, else a travel-type code). The frame starts no request
// of the global request service with itself as the answer window, so no UM_REQUESTDATA (the same
// number) ever reaches it: jobs of the frame that want no answer run with no window.
inline constexpr UINT UM_OFFERTOBOOKINGMASK = WM_USER + 3;
// lParam of UM_OFFERTOBOOKINGMASK for a service that joins the package in the terminal mask (the
// rental dialog's car) instead of replacing it.
inline constexpr LPARAM kHandOverJoinsPackage = -1;
// Close the terminal booking mask (sent by the mask).
inline constexpr UINT UM_CLOSEMASKREQUEST = WM_USER + 12;
// Hand-over of a protocol URL (common/ProtocolUrl.h): lParam carries the URL as an owned CString.
inline constexpr UINT WM_VRWEBSTART = WM_USER + 13;
inline constexpr UINT WM_WEBSTART = WM_USER + 15;
inline constexpr UINT WM_WEBMW = WM_USER + 16;
// Close the current tab's overlay, sub-page or tab (posted, parameters 0).
inline constexpr UINT UM_CLOSETABREQUEST = WM_USER + 17;
// Open the settings tab: the tab strip's settings button, search bars, grids (parameters 0);
// wParam OPENSETTINGS_OPERATOR_SETS: the settings sheet on its tour-operator set page instead.
inline constexpr UINT UM_OPENSETTINGS = WM_USER + 18;
inline constexpr WPARAM OPENSETTINGS_OPERATOR_SETS = 1;
// Open or re-target the rental-car tab (sent; wParam points to two CStrings, valid during the
// call: the car-rental key and the pick-up place).
inline constexpr UINT UM_RENTALCARTAB = WM_USER + 28;
// Build the trip page of the ServiceCenter (sent; wParam the export type, lParam 0).
inline constexpr UINT UM_GENERATEPAGINAR = WM_USER + 22;
// A request of the desk application (posted by the drop-folder watcher; lParam the request text
// as an owned CString).
inline constexpr UINT UM_EXTERNALSEARCHREQUEST = WM_USER + 0x7F12;
// Open a customer tab: to the main frame wParam 1 (a new tab), to the tab strip wParam 2 (rename
// the selected tab); lParam points to the name (a CString, valid during the sent call).
inline constexpr UINT UM_OPENCUSTOMERTAB = WM_USER + 40;
// Open or re-target the web tab (sent; wParam points to two CStrings, valid during the call:
// the URL and the tab label).
inline constexpr UINT UM_OPENWEBTAB = WM_USER + 44;

// Open or select the scheduled-flight booking form's customer tab and hand it the booking-offer
// data (posted; parameters 0).
inline constexpr UINT UM_OPENFLIGHTFORM = WM_USER + 34;

// ---- The owner of a fading balloon (shell/ui/AutoFadeOutBalloonDlg.h) that wants to know when it hid.
// The balloon was hidden (posted; parameters 0).
inline constexpr UINT UM_BALLOONHIDDEN = WM_USER + 41;

// ---- The customer tab strip.
// The close button on the selected tab was clicked (posted by the tab control, parameters 0).
inline constexpr UINT UM_TABCLOSEBUTTON = WM_USER + 11;
// Texts of the update download for the status bar and the message box.
inline constexpr UINT UM_UPDATE_STATUSTEXT = WM_USER + 0x300;
inline constexpr UINT UM_UPDATE_MESSAGE = WM_USER + 0x301;

// ---- A search bar.
// An edit field of the bar lost the focus (posted; wParam the field's notify id, lParam 0).
inline constexpr UINT UM_CHILDNOTIFY = WM_USER + 2;
// Load a booking into the terminal booking mask (sent; wParam 0, lParam a const CString* of
// booking parameters valid during the call).
inline constexpr UINT UM_BOOKINGHANDOVER = WM_USER + 17;
// Start the search of a grid kind (posted or sent; wParam the kind, 0 regions; lParam 0).
inline constexpr UINT UM_STARTSEARCH = WM_USER + 18;
// Hand an offer to a reservation system or booking mask (sent; wParam the export type, lParam a
// const CString* of export parameters valid during the call).
inline constexpr UINT UM_CRSEXPORTREQUEST = WM_USER + 20;
// Show a web page instead of a search (sent; wParam the page number, lParam a const CString* URL
// valid during the call).
inline constexpr UINT UM_SHOWWEBPAGE = WM_USER + 21;
// The regions grid chose a region (posted; wParam 0, lParam an owned CString
// "<region id>;<travel destination>;<country reference>"): the bar searches its hotels.
inline constexpr UINT UM_REGIONCHOSEN = WM_USER + 11;
// A tag store changed (posted to its listener windows, the hotels grid among them; wParam 0,
// lParam the change code: 1 icons, 2 order, 4 and 8 taggings, 7 defined tags).
inline constexpr UINT UM_TAGSCHANGED = WM_USER + 128;
// The hotels grid chose a hotel (posted; wParam 0, lParam an owned SHotelChoice of
// search/SearchChain.h: key, caption, country reference, tour operators): the bar searches its
// offers.
inline constexpr UINT UM_HOTELCHOSEN = WM_USER + 12;
// An attribute dialog closed (posted to the bar; wParam 0 hotel attributes confirmed,
// 1 object attributes confirmed, 3 closed; the bits are read from the dialog).
inline constexpr UINT UM_ATTRIBUTESCLOSED = WM_USER + 22;
// The hotel-tag search dialog closed (posted to the bar).
inline constexpr UINT UM_TAGSEARCHCLOSED = WM_USER + 37;
// The extended hotel search was confirmed (posted to the bar; no parameters).
inline constexpr UINT UM_HOTELSEARCHOK = WM_USER + 42;
// The extended hotel search was cancelled (posted to the bar; no parameters).
inline constexpr UINT UM_HOTELSEARCHCLOSED = WM_USER + 43;
// ---- A search bar: pages and hand-overs. Texts given by address are valid during the call
// (sent); owned payloads (platform/MessagePayload.h) are posted.
// Hotel or departure-airport information in the information frame (sent; wParam 3 adds the
// current hotel row's identifiers, else 0; lParam a const CString* of extra parameters or 0).
inline constexpr UINT UM_SHOWHOTELINFO = WM_USER + 14;
// Region information in the information frame (sent; lParam a const CString* of the region's
// parameters).
inline constexpr UINT UM_SHOWREGIONINFO = WM_USER + 15;
// The vacancy page of an offer (posted; lParam an owned SOfferHandOver, grids/OfferHandOver.h).
inline constexpr UINT UM_OPENVACANCY = WM_USER + 16;
// A grid view's map button (sent; wParam the grid kind, lParam the view's map button or 0): the
// bar opens, moves or closes the map popup.
inline constexpr UINT UM_SHOWMAP = WM_USER + 19;
// The kill-rule administration of an offer (sent; lParam a const CString* of row parameters).
inline constexpr UINT UM_OPENKILLRULES = WM_USER + 23;
// Show the ServiceCenter workspace (posted or sent; parameters 0).
inline constexpr UINT UM_SHOWSERVICECENTER = WM_USER + 24;
// A comparison of the offer of a row (posted; wParam 1 price, 2 product, 3 product without
// marker, 4 product from a double click; lParam the row).
inline constexpr UINT UM_COMPAREOFFER = WM_USER + 25;
// The image-clip pop-up (sent; wParam a const CString* of clip parameters, 0 refused with -1).
inline constexpr UINT UM_SHOWIMAGECLIP = WM_USER + 27;
// The price calculation page (sent; lParam a const CString* of offer parameters).
inline constexpr UINT UM_SHOWPRICECALC = WM_USER + 30;
// The vacancy page of an offer with its alternatives (posted; lParam an owned SOfferHandOver).
inline constexpr UINT UM_OPENMULTIVACANCY = WM_USER + 32;
// A booking page reports a changed vacancy status (sent; lParam a const Json::Value* with
// "offerId", "status", "unitpices").
inline constexpr UINT UM_OFFERSTATUS = WM_USER + 35;
// A booking page reports a vacancy status in a flight or family mode (sent; wParam 0x8000000
// SE3FLIGHT or 0x4000000 SE3FAMILY; lParam a const CString* of the page's status text).
inline constexpr UINT UM_AVAILABILITYCHECKED = WM_USER + 36;
// An offer frame hands its offer to the ServiceCenter (sent; lParam a const COfferRecord*).
inline constexpr UINT UM_SCEXPORT = WM_USER + 38;
// An offer frame's IRIS.plus button: the IRIS.plus page in a workspace tab (sent; wParam 0,
// lParam a const CString* of the offer's parameters or 0).
inline constexpr UINT UM_IRISPLUSPAGE = WM_USER + 29;
// ---- A search bar, from the offers grid.
// The chosen row's duration (wParam, days) and departure (lParam, seconds) for the rental-car dialog.
inline constexpr UINT UM_OFFERDATES = WM_USER + 0x0D;
// A click on one of the bar's buttons or radio buttons (posted or sent; wParam the control id).
inline constexpr UINT UM_BARCLICK = WM_USER + 0x7F13;

// ---- The owner of a browser view (shell/ui/KLHtmlView.h): a search bar, a popup frame, the main frame.
// A title command or the page's KLVRRESULT answer (sent; wParam the view's command id, or 0 to
// the parent; lParam a const CString* valid during the call).
inline constexpr UINT UM_TITLECOMMAND = WM_USER + 4;
// The page called window.external.SendMessage or Pray (sent; wParam 0; lParam a const CString*
// valid during the call).
inline constexpr UINT UM_EXTERNALMSG = WM_USER + 33;

// ---- Private targets of headless services (never sent to a window).
// The request service's worker hands its outcome to the UI thread.
inline constexpr UINT UM_REQUEST_OUTCOME = WM_USER + 0x7F03;
// The application's notices travel to the UI thread.
inline constexpr UINT UM_APPNOTICE = WM_USER + 0x7F10;
// A later start asks the running instance to bring its main window to the front.
inline constexpr UINT UM_ACTIVATE_MAIN_WINDOW = WM_USER + 0x7F11;
// An export channel that ran on a worker hands its outcome to the export hub on the UI thread.
inline constexpr UINT UM_EXPORT_CHANNEL_DONE = WM_USER + 0x7F20;
