import { describe, expect, it } from 'vitest';
import { DeferredClipboardCheck, type ClipboardCheckControl } from './deferred_clipboard_check';

type Step = ['schedule', number] | ['runNow'] | ['cancel'] | ['wait', number] | ['attach'] | ['detach'];

function recorder(): ClipboardCheckControl & { calls: string[] } {
  const calls: string[] = [];
  return {
    calls,
    schedule: (delayMs) => calls.push(`schedule ${delayMs}`),
    runNow: () => calls.push('runNow'),
    cancel: () => calls.push('cancel'),
  };
}

describe('DeferredClipboardCheck', () => {
  it.each<[string, Step[], string[]]>([
    ['a paste before the check arrives runs it on arrival', [['runNow'], ['attach']], ['runNow']],
    [
      'a Ctrl+V before it arrives keeps what is left of its delay',
      [['schedule', 300], ['wait', 120], ['attach']],
      ['schedule 180'],
    ],
    ['a delay already over runs at once', [['schedule', 300], ['wait', 500], ['attach']], ['schedule 0']],
    ['only the last request waits', [['schedule', 300], ['runNow'], ['attach']], ['runNow']],
    ['a cancel drops what waits', [['runNow'], ['cancel'], ['attach']], []],
    ['nothing waiting, nothing runs', [['attach']], []],
    [
      'after arrival requests go straight through',
      [['attach'], ['schedule', 300], ['cancel']],
      ['schedule 300', 'cancel'],
    ],
    ['a composer gone drops what waits', [['runNow'], ['detach'], ['attach']], []],
    ['after detaching nothing reaches the old check', [['attach'], ['detach'], ['runNow']], []],
  ])('%s', (_name, steps, expected) => {
    let clock = 1000;
    const deferred = new DeferredClipboardCheck(() => clock);
    const check = recorder();
    for (const step of steps) {
      if (step[0] === 'schedule') deferred.schedule(step[1]);
      else if (step[0] === 'wait') clock += step[1];
      else if (step[0] === 'attach') deferred.attach(check);
      else deferred[step[0]]();
    }
    expect(check.calls).toEqual(expected);
  });
});
