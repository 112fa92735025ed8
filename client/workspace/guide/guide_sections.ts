// The guide's sections in page order, with their icons and the parts each carries beyond title, lead and body.
import type { LucideIcon } from 'lucide-react';
import {
  BookOpen,
  FolderClosed,
  Lock,
  MessagesSquare,
  Paperclip,
  Server,
  SlidersHorizontal,
  Sparkles,
  Users,
  Wrench,
} from 'lucide-react';

export interface GuideSection {
  id: string;
  icon: LucideIcon;
  points?: true;
  code?: true;
  note?: true;
}

export const GUIDE_SECTIONS: readonly GuideSection[] = [
  { id: 'what', icon: Server, points: true },
  { id: 'chatting', icon: MessagesSquare, note: true },
  { id: 'skills', icon: Sparkles },
  { id: 'knowledge', icon: BookOpen, code: true },
  { id: 'projects', icon: FolderClosed },
  { id: 'attachments', icon: Paperclip, note: true },
  { id: 'tools', icon: Wrench, points: true, code: true },
  { id: 'roles', icon: Users },
  { id: 'admin', icon: SlidersHorizontal },
  { id: 'privacy', icon: Lock, note: true },
];

export const FIRST_SECTION_ID = GUIDE_SECTIONS[0]!.id;
