// Puts the shared session into a known state for request tests, once its stored state has been read (reading
// later would put the page's origin back over the address a test chose).
import { sessionStore, type SessionFields } from '../session/session_store';

export async function setTestSession(fields: Partial<SessionFields>): Promise<void> {
  for (let tries = 0; tries < 200 && !sessionStore.getState().hydrated; tries++) {
    await new Promise((resolve) => setTimeout(resolve, 1));
  }
  if (!sessionStore.getState().hydrated) throw new Error('the session store never finished reading');
  sessionStore.setState({
    token: null,
    user: null,
    mustChangePassword: false,
    signedOutReason: null,
    ...fields,
  });
}
