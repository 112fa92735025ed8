// The product's mark above the greeting of a new conversation.
import { BrandMark } from '../../core/kit';

export function ChatLogo() {
  return <BrandMark className="chat-empty__mark" />;
}
