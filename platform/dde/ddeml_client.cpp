/*
 * The DDE management library's client calls. Instances, string handles and conversations are
 * small objects of this process; the only service that answers a connection is the built-in
 * program manager, so a conversation is a promise to hand its execute strings to it.
 */
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "w32/ddeml.h"
#include "w32/kernel.h"

namespace {

// Keeps the client's side of DDE in one process-wide table under one mutex: instances by number,
// strings and conversations by handle. A caller initializes an instance, makes string handles for
// service and topic, connects with them, and sends execute transactions over the conversation. The
// transaction copies its text out and hands it to the program manager at once, so the answer is
// ready on return. Failures tied to a known instance are mostly stored there until DdeGetLastError
// reads them.
struct Instance {
  UINT last_error = DMLERR_NO_ERROR;
};

struct StringHandle {
  std::string text;
};

// A transaction is given only the conversation, so this number is how it finds the instance whose
// error to set.
struct Conversation {
  DWORD instance;
};

struct Library {
  std::mutex mu;
  // Starts at 1 because 0 in DdeInitializeA's argument asks for a new instance.
  DWORD next_instance = 1;
  std::map<DWORD, Instance> instances;
  // A handle is the address of the object it owns, used only as a key: a stale or made-up handle
  // is simply not found and never dereferenced.
  std::map<HSZ, std::unique_ptr<StringHandle>> strings;
  std::map<HCONV, std::unique_ptr<Conversation>> conversations;
};

// Never deleted, so calls made while static objects are being destroyed still find it.
Library& lib() {
  static Library* l = new Library;
  return *l;
}

// The caller holds l.mu. An unknown instance is ignored, as there is nowhere to store the error.
void fail(Library& l, DWORD inst, UINT err) {
  auto it = l.instances.find(inst);
  if (it != l.instances.end()) it->second.last_error = err;
}

// The caller holds l.mu, and the pointer is good only until the string is freed.
const std::string* text_of(Library& l, HSZ h) {
  auto it = l.strings.find(h);
  return it == l.strings.end() ? nullptr : &it->second->text;
}

}  // namespace

UINT DdeInitializeA(LPDWORD inst, PFNCALLBACK, DWORD, DWORD) {
  if (!inst) return DMLERR_INVALIDPARAMETER;
  Library& l = lib();
  std::lock_guard<std::mutex> g(l.mu);
  // A nonzero number must name a live instance; it is then kept as it is, along with its stored
  // error.
  if (*inst != 0) return l.instances.count(*inst) ? DMLERR_NO_ERROR : DMLERR_INVALIDPARAMETER;
  *inst = l.next_instance++;
  l.instances[*inst] = Instance{};
  return DMLERR_NO_ERROR;
}

BOOL DdeUninitialize(DWORD inst) {
  Library& l = lib();
  std::lock_guard<std::mutex> g(l.mu);
  // Conversations of this instance end with it; erase returns the next position, so the loop stays
  // valid while removing.
  for (auto it = l.conversations.begin(); it != l.conversations.end();)
    it = it->second->instance == inst ? l.conversations.erase(it) : std::next(it);
  return l.instances.erase(inst) ? TRUE : FALSE;
}

HSZ DdeCreateStringHandleA(DWORD inst, LPCSTR s, int) {
  Library& l = lib();
  std::lock_guard<std::mutex> g(l.mu);
  if (!l.instances.count(inst) || !s) {
    fail(l, inst, DMLERR_INVALIDPARAMETER);
    return nullptr;
  }
  auto h = std::make_unique<StringHandle>(StringHandle{s});
  HSZ key = reinterpret_cast<HSZ>(h.get());
  l.strings[key] = std::move(h);
  return key;
}

BOOL DdeFreeStringHandle(DWORD inst, HSZ h) {
  Library& l = lib();
  std::lock_guard<std::mutex> g(l.mu);
  if (!l.instances.count(inst)) return FALSE;
  return l.strings.erase(h) ? TRUE : FALSE;
}

HCONV DdeConnect(DWORD inst, HSZ service, HSZ topic, PCONVCONTEXT) {
  Library& l = lib();
  std::lock_guard<std::mutex> g(l.mu);
  if (!l.instances.count(inst)) return nullptr;
  const std::string* s = text_of(l, service);
  const std::string* t = text_of(l, topic);
  if (!s || !t || _stricmp(s->c_str(), "PROGMAN") != 0 || _stricmp(t->c_str(), "PROGMAN") != 0) {
    fail(l, inst, DMLERR_NO_CONV_ESTABLISHED);
    return nullptr;
  }
  auto c = std::make_unique<Conversation>(Conversation{inst});
  HCONV key = reinterpret_cast<HCONV>(c.get());
  l.conversations[key] = std::move(c);
  return key;
}

BOOL DdeDisconnect(HCONV conv) {
  Library& l = lib();
  std::lock_guard<std::mutex> g(l.mu);
  return l.conversations.erase(conv) ? TRUE : FALSE;
}

HDDEDATA DdeClientTransaction(LPBYTE data, DWORD size, HCONV conv, HSZ, UINT, UINT type, DWORD,
                              LPDWORD result) {
  Library& l = lib();
  std::string commands;
  DWORD inst = 0;
  {
    std::lock_guard<std::mutex> g(l.mu);
    auto it = l.conversations.find(conv);
    if (it == l.conversations.end()) return nullptr;
    inst = it->second->instance;
    if (type != XTYP_EXECUTE || !data) {
      fail(l, inst, DMLERR_NOTPROCESSED);
      return nullptr;
    }
    // The command text ends at its terminating zero or at the data's end.
    commands.assign(reinterpret_cast<const char*>(data),
                    strnlen(reinterpret_cast<const char*>(data), size));
  }
  // A command the program manager could not carry out for a reason of the machine's (a full
  // disk) leaves that reason as the last error; any other failure leaves none.
  SetLastError(ERROR_SUCCESS);
  bool ok = w32::dde::progman_execute(commands);
  if (result) *result = ok ? 0x8000 : 0;  // DDE_FACK
  if (!ok) {
    std::lock_guard<std::mutex> g(l.mu);
    fail(l, inst, DMLERR_NOTPROCESSED);
    return nullptr;
  }
  return reinterpret_cast<HDDEDATA>(1);
}

UINT DdeGetLastError(DWORD inst) {
  Library& l = lib();
  std::lock_guard<std::mutex> g(l.mu);
  auto it = l.instances.find(inst);
  if (it == l.instances.end()) return DMLERR_DLL_USAGE;
  UINT e = it->second.last_error;
  // Reading clears the error, so a second call in a row returns DMLERR_NO_ERROR.
  it->second.last_error = DMLERR_NO_ERROR;
  return e;
}
