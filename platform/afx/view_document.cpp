/*
 * CView and CDocument: a view draws its document in the frame's client area; the document
 * holds the data and the file path, and knows its views.
 */
#include <algorithm>
#include <cstring>

#include "afx/afxwin.h"
#include "afx/internal.h"

// A document and its views point at each other: AddView and RemoveView change both sides together,
// and each destructor clears the link it leaves behind. CSingleDocTemplate::OpenDocumentFile
// drives the whole: it makes the document, then the frame with a CCreateContext, which
// CView::OnCreate reads from the creation parameter to join the document. Only then is the
// document filled and the frame given its initial update. Commands run from the view's map on to
// the document.
BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMsg)
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView() {
  if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCTA& cs) {
  // Only an empty class name is filled in, so a derived view may set its own before calling this.
  if (!cs.lpszClass) cs.lpszClass = afx::view_class();
  return TRUE;
}

int CView::OnCreate(LPCREATESTRUCTA lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // The creation parameter is cast unchecked: whoever creates a view must pass a CCreateContext or
  // null. A view that already has a document keeps it.
  auto* ctx = static_cast<CCreateContext*>(lpcs ? lpcs->lpCreateParams : nullptr);
  if (ctx && ctx->m_pCurrentDoc && !m_pDocument) ctx->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  // The frame must forget this view now, since PostNcDestroy deletes it at the end of the same
  // destruction.
  if (CFrameWnd* f = GetParentFrame(); f && f->GetActiveView() == this) f->SetActiveView(nullptr);
  CWnd::OnDestroy();
}

void CView::OnPaint() {
  CPaintDC dc(this);
  OnDraw(&dc);
}

void CView::OnInitialUpdate() {
  OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, void*) {
  Invalidate(TRUE);
}

LRESULT CView::OnInitialUpdateMsg(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

BOOL CView::OnCmdMsg(UINT id, int code, void* extra) {
  if (CWnd::OnCmdMsg(id, code, extra)) return TRUE;
  return m_pDocument && m_pDocument->OnCmdMsg(id, code, extra);
}

void CView::PostNcDestroy() {
  // Views must come from new, and nobody may touch one after its window is gone. CWnd::CreateEx
  // also gets here when PreCreateWindow refuses.
  delete this;
}

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument() {
  // Views may outlive the document; with the pointer cleared, ~CView does not call RemoveView on a
  // dead one.
  for (CView* v : m_viewList) v->m_pDocument = nullptr;
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.clear();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR path) {
  DeleteContents();
  SetModifiedFlag(FALSE);
  // The base class reads nothing and accepts any path that is not null; loading is left to
  // overrides.
  return path != nullptr;
}

void CDocument::OnCloseDocument() {
  std::vector<CView*> views = m_viewList;
  for (CView* v : views)
    if (CFrameWnd* f = v->GetParentFrame()) f->DestroyWindow();
  DeleteContents();
}

void CDocument::DeleteContents() {}

void CDocument::SetPathName(LPCSTR path, BOOL add_to_mru) {
  std::string full;
  if (path) {
    char buf[MAX_PATH];
    LPSTR file = nullptr;
    full = ::GetFullPathNameA(path, sizeof buf, buf, &file) ? buf : path;
  }
  m_strPathName = full;
  // The title is what follows the last backslash: "C:\docs\a.txt" gives "a.txt", and a name
  // without one is used whole. A null path empties both path and title.
  const char* name = std::strrchr(m_strPathName.c_str(), '\\');
  SetTitle(name ? name + 1 : m_strPathName.c_str());
  if (add_to_mru && !m_strPathName.empty())
    if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(m_strPathName.c_str());
}

void CDocument::SetTitle(LPCSTR title) {
  m_strTitle = title ? title : "";
}

void CDocument::AddView(CView* v) {
  // Adding a view twice leaves one entry, so UpdateAllViews does not call it twice.
  if (std::find(m_viewList.begin(), m_viewList.end(), v) == m_viewList.end())
    m_viewList.push_back(v);
  v->m_pDocument = this;
}

void CDocument::RemoveView(CView* v) {
  m_viewList.erase(std::remove(m_viewList.begin(), m_viewList.end(), v), m_viewList.end());
  v->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, void* phint) {
  // This walks the live list, so an OnUpdate override must not add or remove views.
  for (CView* v : m_viewList)
    if (v != sender) v->OnUpdate(sender, hint, phint);
}

// ---- templates ----
CDocTemplate::CDocTemplate(UINT id, const CRuntimeClass* doc, const CRuntimeClass* frame,
                           const CRuntimeClass* view)
    : m_nIDResource(id), m_pDocClass(doc), m_pFrameClass(frame), m_pViewClass(view) {}

// Picks one field of a string split by newlines. With "Main\nReport\nText" and index 1, the second
// pass has start 5 and end 11 and yields "Report". An empty field and a missing one both return
// FALSE with out empty.
BOOL CDocTemplate::GetDocString(std::string& out, DocStringIndex index) const {
  std::string s = m_strDocStrings.empty() ? AfxLoadString(m_nIDResource) : m_strDocStrings;
  int i = 0;
  size_t start = 0;
  for (;;) {
    size_t end = s.find('\n', start);
    if (i == static_cast<int>(index)) {
      out = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
      return !out.empty();
    }
    if (end == std::string::npos) break;
    start = end + 1;
    ++i;
  }
  out.clear();
  return FALSE;
}

CDocument* CDocTemplate::CreateNewDocument() {
  auto* doc = dynamic_cast<CDocument*>(m_pDocClass->CreateObject());
  if (doc) doc->m_pDocTemplate = this;
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd*) {
  // The context lives on the stack and is good only during LoadFrame; windows must copy what they
  // need from it while being created.
  CCreateContext ctx;
  ctx.m_pCurrentDoc = doc;
  ctx.m_pNewViewClass = m_pViewClass;
  ctx.m_pNewDocTemplate = this;
  auto* frame = dynamic_cast<CFrameWnd*>(m_pFrameClass->CreateObject());
  if (!frame) return nullptr;
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &ctx)) {
    // A frame whose window never came to be was not deleted by its window's end.
    if (!frame->m_hWnd) delete frame;
    return nullptr;
  }
  return frame;
}

CSingleDocTemplate::~CSingleDocTemplate() {
  delete m_pOnlyDoc;
}

// The template keeps one document and reuses it: the first call makes document and frame, later
// calls only refill the document.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR path, BOOL visible) {
  bool created = false;
  CDocument* doc = m_pOnlyDoc;
  if (!doc) {
    doc = CreateNewDocument();
    if (!doc) return nullptr;
    created = true;
  }
  CFrameWnd* frame = nullptr;
  if (created) {
    frame = CreateNewFrame(doc, nullptr);
    if (!frame) {
      delete doc;
      return nullptr;
    }
    m_pOnlyDoc = doc;
  }
  BOOL ok = path ? doc->OnOpenDocument(path) : doc->OnNewDocument();
  if (!ok) {
    // Only what this call made is undone. A reused document stays, though the base OnOpenDocument
    // has by then called DeleteContents.
    if (created) {
      if (frame) frame->DestroyWindow();
      m_pOnlyDoc = nullptr;
      delete doc;
    }
    return nullptr;
  }
  if (path) {
    doc->SetPathName(path);
  } else {
    std::string name;
    GetDocString(name, docName);
    doc->SetTitle(name.empty() ? "Untitled" : name.c_str());
  }
  CWinApp* app = AfxGetApp();
  if (frame) {
    // The first frame becomes the main window, whose end makes CWnd::OnNcDestroy quit the message
    // loop.
    if (app && !app->m_pMainWnd) app->m_pMainWnd = frame;
    frame->InitialUpdateFrame(doc, visible);
  }
  return doc;
}
