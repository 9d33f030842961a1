export default function ActivosPage() {
  return null;
}
