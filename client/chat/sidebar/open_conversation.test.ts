import { describe, expect, it } from 'vitest';
import { conversationPath, openConversationId } from './open_conversation';

describe('the open conversation of an address', () => {
  it.each([
    ['/chat', null],
    ['/chat/', null],
    ['/chat/c1', 'c1'],
    ['/chat/c1/extra', 'c1'],
    ['/chatty/c1', null],
    ['/projects/c1', null],
    ['/chat/a%2Fb', 'a/b'],
    ['/chat/%E0%A4%A', '%E0%A4%A'],
    ['/chat/%D5%A1%D5%A2', 'աբ'],
  ])('%s → %s', (pathname, id) => {
    expect(openConversationId(pathname)).toBe(id);
  });

  it.each(['c1', 'a/b', 'q?x=1#frag', '50% off', 'Զրույց', 'беседа', '../admin'])(
    'the path of %j leads back to it',
    (id) => {
      expect(openConversationId(conversationPath(id))).toBe(id);
    },
  );
});
