// jsdom has no AnimationEvent, so React would listen for a vendor-prefixed "animationend" that no test can send.
// Defined before React loads, it makes React listen for the standard event, as it does in every browser.
if (typeof window !== 'undefined' && !('AnimationEvent' in window)) {
  class AnimationEventStandIn extends Event {
    readonly animationName: string;
    readonly elapsedTime: number;
    readonly pseudoElement: string;
    constructor(type: string, init: AnimationEventInit = {}) {
      super(type, init);
      this.animationName = init.animationName ?? '';
      this.elapsedTime = init.elapsedTime ?? 0;
      this.pseudoElement = init.pseudoElement ?? '';
    }
  }
  Object.defineProperty(window, 'AnimationEvent', { value: AnimationEventStandIn, configurable: true });
}
