/*
 * Shared base of the implementations: it owns the delegate and deletes it on destruction.
 */
#include "Social/cFacebookComponentImpl.h"

#include "Social/iFacebookDelegate.h"

cFacebookComponentImpl::cFacebookComponentImpl(iFacebookDelegate* delegate)
    : m_delegate(delegate) {}

cFacebookComponentImpl::~cFacebookComponentImpl() {
  delete m_delegate;
  m_delegate = nullptr;
}
