// One icon per tool the interface knows; every other tool shares the wrench.
import {
  BookOpen,
  Code,
  FilePlus,
  FileText,
  FolderSearch,
  Globe,
  Paperclip,
  Sparkles,
  Wrench,
  type LucideIcon,
} from 'lucide-react';
import { isKnownToolName, type KnownToolName } from '../../core/tool_names';

const ICONS: Record<KnownToolName, LucideIcon> = {
  kb_search: BookOpen,
  document_read: FileText,
  read_document: FileText,
  project_search: FolderSearch,
  attachment_read: Paperclip,
  web_search: Globe,
  file_create: FilePlus,
  python_run: Code,
  artifact_create: Sparkles,
};

export function ToolIcon({ name }: { name: string }) {
  const Icon = isKnownToolName(name) ? ICONS[name] : Wrench;
  return <Icon size={14} aria-hidden className="chat-tool__icon" />;
}
