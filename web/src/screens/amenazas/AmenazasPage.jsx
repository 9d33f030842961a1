export default function AmenazasPage() {
  return null;
}
