import { beforeEach, describe, expect, it } from 'vitest';
import { installFakeFetch } from '../../core/api/fake_fetch';
import { setTestSession } from '../../core/api/test_session';
import { chatApi } from './chat_api';

const SERVER = 'http://core.test';
const json = (body: unknown) =>
  new Response(JSON.stringify(body), { headers: { 'Content-Type': 'application/json' } });

beforeEach(() => setTestSession({ url: SERVER, token: 'tok' }));

describe('createConversation', () => {
  it.each([
    ['the automatic skill and no model', { skillId: 'auto', model: null }, {}],
    ['the automatic skill inside a project', { skillId: 'auto', projectId: 'p1' }, { project_id: 'p1' }],
    ['a fixed skill and a model', { skillId: 's1', model: 'm1' }, { skill_id: 's1', model: 'm1' }],
    ['empty texts count as not given', { skillId: '', model: '', projectId: '' }, {}],
  ])('with %s sends %j', async (_name, fields, body) => {
    const fake = installFakeFetch(() => json({ id: 'c1' }));
    await expect(chatApi.createConversation(fields)).resolves.toEqual({ id: 'c1' });
    const request = fake.only();
    expect(request.method).toBe('POST');
    expect(request.url).toBe(`${SERVER}/api/v1/conversations`);
    expect(await request.json()).toEqual(body);
  });
});

describe('request paths', () => {
  it.each([
    ['a plain id', () => chatApi.getConversation('c1'), '/api/v1/conversations/c1'],
    // An id taken from the address bar must stay one path segment.
    [
      'dot segments',
      () => chatApi.getConversation('../admin/users'),
      '/api/v1/conversations/..%2Fadmin%2Fusers',
    ],
    ['a query in the id', () => chatApi.getContext('c1?x=1'), '/api/v1/conversations/c1%3Fx%3D1/context'],
    ['a fragment in the id', () => chatApi.compactConversation('a#b'), '/api/v1/conversations/a%23b/compact'],
    ['a chat-data id', () => chatApi.listAssets('a/b'), '/api/v1/chats/a%2Fb/assets'],
    [
      'a preview reference',
      () => chatApi.previewRaw({ source: 'files', id: '../x' }),
      '/api/v1/preview/files/..%2Fx/raw',
    ],
    [
      'a server-given download address',
      () => chatApi.downloadAsset('/api/v1/artifacts/a1/download'),
      '/api/v1/artifacts/a1/download',
    ],
  ])('%s', async (_name, call, path) => {
    const fake = installFakeFetch(() => json({ items: [] }));
    await call();
    expect(fake.only().url).toBe(`${SERVER}${path}`);
    expect(fake.only().headers.get('Authorization')).toBe('Bearer tok');
  });
});
